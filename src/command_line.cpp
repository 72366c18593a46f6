#include "command_line.h"

#include "console_output.h"
#include "export_target.h"
#include "file_system.h"
#include "file_errors.h"
#include "schedule.h"
#include "schedule_print.h"
#include "settings_read.h"
#include "whole_file.h"

#include <QCommandLineParser>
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

static bool is_ours(const QString &arg)
{
    static const QStringList plain = {"-h", "--help", "-v", "--version"};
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
    print_err(QStringLiteral("vellomin: стандартный вывод: %1\n")
                  .arg(reason.isEmpty() ? QStringLiteral("ошибка записи") : reason));
    return 1;
}

// The parser's own texts are English; the option it names is quoted there.
static QString parse_error(const QCommandLineParser &parser)
{
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        const QString dashes = unknown.first().size() > 1 ? "--" : "-";
        return QStringLiteral("%1%2: неизвестный параметр").arg(dashes, unknown.first());
    }
    const QString text = parser.errorText();
    const QString option = text.section(QLatin1Char('\''), 1, 1);
    if (text.startsWith(QLatin1String("Missing value")))
        return QStringLiteral("%1: не указан файл").arg(option);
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
        return fail(file, QStringLiteral("файл не найден"));
    for (const QString &out : {csv, pdf}) {
        if (!out.isEmpty() && !fit_for_export(out, file, error))
            return fail(out, error);
    }
    // The second export would replace the first, and the status say both
    // were written.
    if (!csv.isEmpty() && !pdf.isEmpty() && same_target(csv, pdf))
        return fail(pdf,
                    QStringLiteral("это тот же файл, что и для --schedule-csv, "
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

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Vellomin настраивает устройство напоминаний о приёме лекарств. "
                       "Без параметров открывает окно программы."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption pdf(
        "schedule-pdf",
        QStringLiteral("Записать расписание из settings.cfg рабочей папки в PDF-файл и выйти."),
        QStringLiteral("файл"));
    const QCommandLineOption csv(
        "schedule-csv",
        QStringLiteral("Записать расписание из settings.cfg рабочей папки в CSV-файл "
                       "(UTF-8, строка на каждый сигнал) и выйти."),
        QStringLiteral("файл"));
    parser.addOption(pdf);
    parser.addOption(csv);
    if (!parser.parse(QGuiApplication::arguments())) {
        print_err(QStringLiteral("vellomin: %1\n").arg(parse_error(parser)));
        return 2;
    }
    if (parser.isSet(help))
        return print_or_fail(parser.helpText());
    if (parser.isSet(version))
        return print_or_fail(QStringLiteral("Vellomin " VELLOMIN_VERSION "\n"));
    for (const QCommandLineOption *option : {&pdf, &csv}) {
        if (parser.isSet(*option) && parser.value(*option).isEmpty()) {
            print_err(
                QStringLiteral("vellomin: --%1: не указан файл\n").arg(option->names().value(0)));
            return 2;
        }
    }
    for (const QCommandLineOption *option : {&csv, &pdf}) {
        if (garbled(changed, *option, parser.value(*option)))
            return fail(parser.value(*option), garbled_name_reason());
    }
    return export_schedule(settings, parser.value(pdf), parser.value(csv));
}
