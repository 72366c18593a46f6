#include "command_line.h"

#include "console_output.h"
#include "export_target.h"
#include "file_system.h"
#include "file_errors.h"
#include "language.h"
#include "schedule.h"
#include "schedule_print.h"
#include "settings_read.h"
#include "whole_file.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSettings>

#include <cerrno>

// A build for a system where the offscreen platform finds no fonts names
// its own (packaging/windows).
#ifndef VELLOMIN_EXPORT_PLATFORM
#define VELLOMIN_EXPORT_PLATFORM "offscreen"
#endif

struct CommandLine
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

static bool is_ours(const QString &arg)
{
    static const QStringList plain = {"-h", "--help", "--help-all", "-v", "--version"};
    return plain.contains(arg) || arg.startsWith(QLatin1String("--schedule-pdf"))
        || arg.startsWith(QLatin1String("--schedule-csv"));
}

static int fail(const QString &file, const QString &reason)
{
    print_err(QStringLiteral("vellomin: %1: %2\n").arg(QDir::toNativeSeparators(file), reason));
    return 1;
}

// Whether the value of `option` comes from an argument that the locale's
// encoding changed.
static bool garbled(const QStringList &changed, const QCommandLineOption &option,
                    const QString &value)
{
    return changed.contains(value)
        || changed.contains(QStringLiteral("--%1=%2").arg(option.names().value(0), value));
}

// Help or version that did not reach stdout (a full disk, a closed pipe)
// is a failure, said on stderr where stderr still works.
static int print_or_fail(const QString &text)
{
    if (print_out(text))
        return 0;
    const QString reason = errno_reason(errno);
    print_err(CommandLine::tr("vellomin: стандартный вывод: %1")
                  .arg(reason.isEmpty() ? CommandLine::tr("ошибка записи") : reason)
              + QLatin1Char('\n'));
    return 1;
}

static QString no_file(const QString &option)
{
    return CommandLine::tr("%1: не указан файл").arg(option);
}

// In the program's words where it has them. The parser's own sentences
// come in the language installed, the option it names inside.
static QString parse_error(const QCommandLineParser &parser)
{
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        const QString dashes = unknown.first().size() > 1 ? "--" : "-";
        return CommandLine::tr("%1: неизвестный параметр").arg(dashes + unknown.first());
    }
    const QString text = parser.errorText();
    // Named, not spelt out, so that the program's translations do not take
    // Qt's sentence for one of their own.
    static const char context[] = "QCommandLineParser", missing[] = "Missing value after '%1'.";
    const QStringList around
        = QCoreApplication::translate(context, missing).split(QStringLiteral("%1"));
    if (around.size() == 2 && text.size() > around[0].size() + around[1].size()
        && text.startsWith(around[0]) && text.endsWith(around[1]))
        return no_file(
            text.mid(around[0].size(), text.size() - around[0].size() - around[1].size()));
    return text;
}

static int export_schedule(QSettings &settings, const QString &pdf, const QString &csv)
{
    const QString file = QFileInfo(settings.fileName().isEmpty() ? QStringLiteral("settings.cfg")
                                                                 : settings.fileName())
                             .absoluteFilePath();
    QString error = why_not_readable(file);
    if (!error.isEmpty())
        return fail(file, error);
    if (!QFileInfo::exists(file))
        return fail(file, CommandLine::tr("файл не найден"));
    for (const QString &out : {csv, pdf}) {
        if (!out.isEmpty() && !fit_for_export(out, file, error))
            return fail(out, error);
    }
    // The second export would replace the first, and the status say both
    // were written.
    if (!csv.isEmpty() && !pdf.isEmpty() && same_target(csv, pdf))
        return fail(pdf,
                    CommandLine::tr("это тот же файл, что и для --schedule-csv, "
                                    "два экспорта в один файл не записываются"));
    Schedule s;
    if (!schedule_from_settings(settings, s, error))
        return fail(file, error);
    if (!csv.isEmpty() && !write_whole_file(csv, schedule_csv(s), error))
        return fail(csv, error);
    if (!pdf.isEmpty() && !write_schedule_pdf(s, pdf, error))
        return fail(pdf, error);
    return 0;
}

int run_command_line(int argc, char **argv, QSettings &settings)
{
    bool ours = false;
    QStringList changed; // read before the toolkit takes its own options out
    for (int i = 1; i < argc; ++i) {
        ours = ours || is_ours(QString::fromLocal8Bit(argv[i]));
        if (!argument_kept(argv[i]))
            changed << QString::fromLocal8Bit(argv[i]);
    }
    if (!ours)
        return START_WINDOW;

    // Nothing is shown, so no display is needed: the offscreen platform
    // still gives the fonts and the PDF writer, with or without one.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", VELLOMIN_EXPORT_PLATFORM);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Vellomin"));
    QGuiApplication::setApplicationVersion(QStringLiteral(VELLOMIN_VERSION));
    // Before the parser, whose own texts are translated as it is set up.
    install_language(program_language(settings));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        CommandLine::tr("Vellomin настраивает устройство напоминаний о приёме лекарств. "
                        "Без параметров открывает окно программы."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption pdf(
        "schedule-pdf",
        CommandLine::tr("Записать расписание из settings.cfg рабочей папки в PDF-файл и выйти."),
        CommandLine::tr("файл"));
    const QCommandLineOption csv(
        "schedule-csv",
        CommandLine::tr("Записать расписание из settings.cfg рабочей папки в CSV-файл "
                        "(UTF-8, строка на каждый сигнал) и выйти."),
        CommandLine::tr("файл"));
    parser.addOption(pdf);
    parser.addOption(csv);
    if (!parser.parse(QGuiApplication::arguments())) {
        print_err(QStringLiteral("vellomin: %1\n").arg(parse_error(parser)));
        return 2;
    }
    // The help lists --help-all too; the toolkit's own options it would add
    // mean nothing to the user of this program.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all")))
        return print_or_fail(parser.helpText());
    if (parser.isSet(version))
        return print_or_fail(QStringLiteral("Vellomin " VELLOMIN_VERSION "\n"));
    for (const QCommandLineOption *option : {&pdf, &csv}) {
        if (parser.isSet(*option) && parser.value(*option).isEmpty()) {
            print_err(QStringLiteral("vellomin: %1\n")
                          .arg(no_file(QStringLiteral("--") + option->names().value(0))));
            return 2;
        }
    }
    for (const QCommandLineOption *option : {&csv, &pdf}) {
        if (garbled(changed, *option, parser.value(*option)))
            return fail(parser.value(*option), garbled_name_reason());
    }
    return export_schedule(settings, parser.value(pdf), parser.value(csv));
}
