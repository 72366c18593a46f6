// The program run from the command line, with no display: the CSV's bytes
// and the PDF's text for the sample settings with stored times, the help
// and version, and one line on stderr for each kind of failure.

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

struct Run
{
    int exit_code = -1;
    QByteArray out, err;
};

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void csv_of_the_sample_settings();
    void pdf_of_the_sample_settings();
    void largest_table_fits_a4();
    void help_and_version();
    void failures_data();
    void failures();

private:
    Run run(const QStringList &args);
    void write_sample(const QString &general = {});
    QString path(const QString &name) const { return dir->filePath(name); }
    QByteArray pdf_text(const QString &file, const QStringList &options = {});

    QScopedPointer<QTemporaryDir> dir;
    QScopedPointer<QTemporaryDir> runtime;
};

void TestCommandLine::init()
{
    dir.reset(new QTemporaryDir);
    runtime.reset(new QTemporaryDir);
    QVERIFY(dir->isValid() && runtime->isValid());
}

// No display and no platform chosen; Moscow time, so that UTC would show.
Run TestCommandLine::run(const QStringList &args)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    env.insert("TZ", "MSK-3");
    env.insert("LC_ALL", "C.UTF-8");
    env.insert("XDG_RUNTIME_DIR", runtime->path());
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir->path());
    p.start(VELLOMIN_BIN, args);
    Run r;
    if (!p.waitForFinished(60000))
        return r;
    r.exit_code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// The sample file, and what a save of the window stores into it.
void TestCommandLine::write_sample(const QString &general)
{
    QFile sample(SAMPLES_DIR "/settings.cfg");
    QVERIFY(sample.copy(path("settings.cfg")));
    QFile::setPermissions(path("settings.cfg"), QFile::ReadOwner | QFile::WriteOwner);
    QSettings s(path("settings.cfg"), QSettings::IniFormat);
    s.setValue("names/name1", QStringLiteral("Аспирин, 100 мг"));
    s.setValue("names/name2", QStringLiteral("Витамин \"D\""));
    s.setValue("times/time1", 1767249000u); // 2026-01-01 09:30 in Moscow
    s.setValue("times/time2", 1767270600u); // 15:30
    s.setValue("times/time4", 1767249000u);
    s.setValue("used/use1", 1);
    s.setValue("used/use2", 0);
    s.setValue("used/use4", 1);
    if (!general.isEmpty())
        s.setValue("NUM_BOX_CALL", general);
    s.sync();
    QCOMPARE(s.status(), QSettings::NoError);
}

QByteArray TestCommandLine::pdf_text(const QString &file, const QStringList &options)
{
    QProcess p;
    p.start("pdftotext", options + QStringList {file, "-"});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QByteArray();
    return p.readAllStandardOutput();
}

void TestCommandLine::csv_of_the_sample_settings()
{
    write_sample();
    QFile before(path("settings.cfg"));
    QVERIFY(before.open(QIODevice::ReadOnly));
    const QByteArray settings = before.readAll();

    const Run r = run({"--schedule-csv", "schedule.csv"});
    QCOMPARE(r.exit_code, 0);
    QCOMPARE(r.err, QByteArray());
    QFile csv(path("schedule.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QCOMPARE(csv.readAll(),
             QByteArray("\xEF\xBB\xBF"
                        "Ячейка,Название лекарства,Сигнал,Время,Состояние\r\n"
                        "1,\"Аспирин, 100 мг\",1,09:30,вкл.\r\n"
                        "1,\"Аспирин, 100 мг\",2,15:30,выкл.\r\n"
                        "1,\"Аспирин, 100 мг\",3,,выкл.\r\n"
                        "2,\"Витамин \"\"D\"\"\",1,09:30,вкл.\r\n"
                        "2,\"Витамин \"\"D\"\"\",2,,выкл.\r\n"
                        "2,\"Витамин \"\"D\"\"\",3,,выкл.\r\n"
                        "3,,1,,выкл.\r\n3,,2,,выкл.\r\n3,,3,,выкл.\r\n"
                        "4,,1,,выкл.\r\n4,,2,,выкл.\r\n4,,3,,выкл.\r\n"));
    QFile after(path("settings.cfg"));
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), settings); // an export writes nothing back
}

void TestCommandLine::pdf_of_the_sample_settings()
{
    write_sample();
    const QDate day_before = QDateTime::currentDateTimeUtc().addSecs(3 * 3600).date();
    const Run r = run({"--schedule-pdf", "schedule.pdf"});
    const QDate day_after = QDateTime::currentDateTimeUtc().addSecs(3 * 3600).date();
    QCOMPARE(r.exit_code, 0);
    QCOMPARE(r.err, QByteArray());

    const QString text = QString::fromUtf8(pdf_text(path("schedule.pdf")));
    QVERIFY2(text.contains(day_before.toString("dd.MM.yyyy"))
                 || text.contains(day_after.toString("dd.MM.yyyy")),
             qPrintable(text));
    const QString flat = text.simplified();
    for (const char *part :
         {"Расписание приёма лекарств", "Аспирин, 100 мг", "Витамин \"D\"", "Сигнал 1", "Сигнал 3",
          "09:30", "15:30", "не задано", "вкл.", "выкл."})
        QVERIFY2(flat.contains(QString::fromUtf8(part)), part);
    // Three of the twelve slots have a stored time.
    QCOMPARE(text.count(QStringLiteral("не задано")), 9);

    QProcess info;
    info.start("pdfinfo", {path("schedule.pdf")});
    QVERIFY(info.waitForFinished(30000));
    const QByteArray facts = info.readAllStandardOutput();
    QVERIFY2(QString(facts).contains(QRegularExpression("Pages:\\s+1\n")), facts.constData());
    QVERIFY2(facts.contains("(A4)"), facts.constData());

    // pdftotext's word boxes are the font's full height, about 1.16 times
    // its size in DejaVu Sans: 14 pt gives 16.3, 12 pt would give 14.
    const QByteArray boxes = pdf_text(path("schedule.pdf"), {"-bbox"});
    int words = 0;
    for (const QByteArray &line : boxes.split('\n')) {
        if (!line.contains("<word ") || !line.contains("09:30"))
            continue;
        auto attr = [&](const char *name) {
            const int at = line.indexOf(QByteArray(name) + "=\"") + int(qstrlen(name)) + 2;
            return line.mid(at, line.indexOf('"', at) - at).toDouble();
        };
        QVERIFY2(attr("yMax") - attr("yMin") >= 15.5, line.constData());
        ++words;
    }
    QCOMPARE(words, 2);
}

void TestCommandLine::largest_table_fits_a4()
{
    write_sample();
    QSettings s(path("settings.cfg"), QSettings::IniFormat);
    s.setValue("NUM_BOX", 127);
    s.setValue("NUM_BOX_CALL", 2);
    s.sync();
    const Run r = run({"--schedule-pdf", "big.pdf", "--schedule-csv", "big.csv"});
    QCOMPARE(r.exit_code, 0);
    QFile csv(path("big.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QCOMPARE(csv.readAll().count('\n'), 255); // the header and 254 slots
    const QString text = QString::fromUtf8(pdf_text(path("big.pdf")));
    QVERIFY(text.contains(QStringLiteral("127")));
    QProcess info;
    info.start("pdfinfo", {path("big.pdf")});
    QVERIFY(info.waitForFinished(30000));
    QVERIFY(info.readAllStandardOutput().contains("(A4)"));
}

void TestCommandLine::help_and_version()
{
    Run r = run({"--help"});
    QCOMPARE(r.exit_code, 0);
    for (const char *option : {"--schedule-pdf", "--schedule-csv", "--help", "--version"})
        QVERIFY2(r.out.contains(option), r.out.constData());
    r = run({"--version"});
    QCOMPARE(r.exit_code, 0);
    QCOMPARE(r.out, QByteArray("Vellomin 2.5\n"));
}

void TestCommandLine::failures_data()
{
    QTest::addColumn<QByteArray>("settings"); // empty: no file at all
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("file"); // the file the line names
    QTest::addColumn<QString>("reason");
    const QByteArray counts = "[General]\nNUM_BOX=4\nNUM_BOX_CALL=3\n";
    QTest::newRow("no settings file")
        << QByteArray() << QStringList {"--schedule-csv", "a.csv"} << "settings.cfg"
        << "файл не найден";
    QTest::newRow("no counts") << QByteArray("[view]\nh_offset=1\n")
                               << QStringList {"--schedule-pdf", "a.pdf"} << "settings.cfg"
                               << "нет числа NUM_BOX";
    QTest::newRow("more boxes than the device takes")
        << QByteArray("[General]\nNUM_BOX=255\nNUM_BOX_CALL=1\n")
        << QStringList {"--schedule-csv", "a.csv"} << "settings.cfg"
        << "NUM_BOX должно быть целым числом от 0 до 254";
    QTest::newRow("more slots than the device takes")
        << QByteArray("[General]\nNUM_BOX=15\nNUM_BOX_CALL=17\n")
        << QStringList {"--schedule-csv", "a.csv"} << "settings.cfg"
        << "NUM_BOX × NUM_BOX_CALL больше 254";
    QTest::newRow("a file that cannot be read whole")
        << counts + "[names\nname1=x\n"
        << QStringList {"--schedule-csv", "a.csv"} << "settings.cfg"
        << "часть файла не удаётся прочитать";
    QTest::newRow("CSV into a missing folder")
        << counts << QStringList {"--schedule-csv", "missing/a.csv"} << "missing/a.csv"
        << "нет такого файла или папки";
    QTest::newRow("PDF into a missing folder")
        << counts << QStringList {"--schedule-pdf", "missing/a.pdf"} << "missing/a.pdf"
        << "No such file";
}

void TestCommandLine::failures()
{
    QFETCH(QByteArray, settings);
    QFETCH(QStringList, args);
    QFETCH(QString, file);
    QFETCH(QString, reason);
    if (!settings.isEmpty()) {
        QFile f(path("settings.cfg"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(settings);
    }
    const Run r = run(args);
    QVERIFY(r.exit_code > 0);
    const QString err = QString::fromUtf8(r.err);
    QCOMPARE(err.count('\n'), 1);
    QVERIFY2(err.contains(file) && err.contains(reason), qPrintable(err));
    QVERIFY(!QFile::exists(path(args.last())));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
