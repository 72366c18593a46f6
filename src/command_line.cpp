#include "command_line.h"

#include "console_output.h"
#include "schedule.h"
#include "schedule_print.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QSettings>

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
    print_err(QStringLiteral("vellomin: %1: %2\n").arg(file, reason));
    return 1;
}

static bool write_csv(const Schedule &s, const QString &path, QString &error)
{
    QSaveFile file(path);
    const QByteArray bytes = schedule_csv(s);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    error = file.errorString();
    return false;
}

static int export_schedule(QSettings &settings, const QString &pdf, const QString &csv)
{
    const QString file = QFileInfo(settings.fileName()).absoluteFilePath();
    if (!QFileInfo::exists(file))
        return fail(file, QStringLiteral("файл не найден"));
    Schedule s;
    QString error;
    if (!schedule_from_settings(settings, s, error))
        return fail(file, error);
    if (!csv.isEmpty() && !write_csv(s, csv, error))
        return fail(csv, error);
    if (!pdf.isEmpty() && !write_schedule_pdf(s, pdf, error))
        return fail(pdf, error);
    return 0;
}

int run_command_line(int argc, char **argv, QSettings &settings)
{
    bool ours = false;
    for (int i = 1; i < argc; ++i)
        ours = ours || is_ours(QString::fromLocal8Bit(argv[i]));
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
        print_err(QStringLiteral("vellomin: %1\n").arg(parser.errorText()));
        return 2;
    }
    if (parser.isSet(help)) {
        print_out(parser.helpText());
        return 0;
    }
    if (parser.isSet(version)) {
        print_out(QStringLiteral("Vellomin " VELLOMIN_VERSION "\n"));
        return 0;
    }
    for (const QCommandLineOption *option : {&pdf, &csv}) {
        if (parser.isSet(*option) && parser.value(*option).isEmpty()) {
            print_err(
                QStringLiteral("vellomin: --%1: не указан файл\n").arg(option->names().value(0)));
            return 2;
        }
    }
    return export_schedule(settings, parser.value(pdf), parser.value(csv));
}
