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
#include <QTextCodec>

#include <algorithm>

// Starts the built program as a child process in a throwaway folder, then checks its exit status,
// what it printed and which files it left there. A test usually puts a settings.cfg in place with
// put or write_sample, calls run, and compares the Run that comes back; csv_of joins those steps
// for tests that need only the rows. PDFs are read back through the external tools pdftotext and
// pdfinfo. The two temporary folders are the shared state, and init replaces them before each test
// function and each data row, so a test must write its settings before it calls run.
struct Run
{
    // Stays -1 when the program did not start, ran past the time limit or crashed. The tests
    // compare with 0, 1 or 2, or ask for more than 0, so none of those cases can pass for an
    // ordinary failure of the program.
    int exit_code = -1;
    // A stream that run sent to a file leaves its field here empty, so an empty value proves
    // silence only when the stream was not redirected.
    QByteArray out, err;
};

// Qt Test calls the private slots itself. A slot whose name ends in _data fills the table for the
// slot of the same name, which then runs once per row and takes the columns out with QFETCH by
// name and exact type.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void csv_of_the_sample_settings();
    void pdf_of_the_sample_settings();
    void largest_table_fits_a4();
    void help_and_version_data();
    void help_and_version();
    void help_and_version_that_cannot_be_written_data();
    void help_and_version_that_cannot_be_written();
    void failures_data();
    void failures();
    void full_disk_leaves_no_cut_file_data();
    void full_disk_leaves_no_cut_file();
    void slots_as_stored_data();
    void slots_as_stored();
    void names_in_every_encoding_data();
    void names_in_every_encoding();
    void formulas_are_neutralised_data();
    void formulas_are_neutralised();
    void settings_file_is_never_written_over_data();
    void settings_file_is_never_written_over();
    void one_file_for_both_exports_data();
    void one_file_for_both_exports();
    void names_as_typed_data();
    void names_as_typed();
    void only_a_regular_settings_file_is_read_data();
    void only_a_regular_settings_file_is_read();
    void failed_writes_leave_no_cut_file_data();
    void failed_writes_leave_no_cut_file();
    void options_with_equals_data();
    void options_with_equals();

private:
    // The env strings have the form NAME=value and are laid over the defaults that run sets. A
    // non-empty out_file or err_file receives that stream in place of the returned Run.
    Run run(const QStringList &args, const QStringList &env = {}, const QString &out_file = {},
            const QString &err_file = {});
    void put(const QString &name, const QByteArray &bytes);
    QByteArray csv_of(const QByteArray &settings);
    void write_sample(const QString &general = {});
    QString path(const QString &name) const { return dir->filePath(name); }
    QByteArray pdf_text(const QString &file, const QStringList &options = {});

    // The working folder of the program under test. Several tests compare its complete listing, so
    // a helper that leaves an extra file here breaks them.
    QScopedPointer<QTemporaryDir> dir;
    // Kept apart from dir, so that whatever is put into the runtime folder does not show up in the
    // listings the tests compare.
    QScopedPointer<QTemporaryDir> runtime;
};

void TestCommandLine::init()
{
    // Resetting the pointer destroys the previous QTemporaryDir, which removes its folder with
    // everything in it. A row therefore starts with no settings.cfg, and rows that test a missing
    // file rely on that.
    dir.reset(new QTemporaryDir);
    runtime.reset(new QTemporaryDir);
    QVERIFY(dir->isValid() && runtime->isValid());
}

// No display and no platform chosen; Moscow time, so that UTC would show.
Run TestCommandLine::run(const QStringList &args, const QStringList &extra, const QString &out_file,
                         const QString &err_file)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    // In a POSIX TZ string the sign is reversed: MSK-3 is three hours ahead of UTC. The stored
    // 1767249000 is 06:30 UTC, so a correct export shows 09:30.
    env.insert("TZ", "MSK-3");
    // The locale also settles the language of the messages: with C.UTF-8 the program is expected
    // to speak Russian, which is why most expected texts are Russian. Tests of other languages
    // override it through extra.
    env.insert("LC_ALL", "C.UTF-8");
    env.insert("XDG_RUNTIME_DIR", runtime->path());
    // These come after the defaults, so a test can replace one. Only the first equals sign splits
    // the string: ASAN_OPTIONS=detect_leaks=0 becomes the name ASAN_OPTIONS and the value
    // detect_leaks=0.
    for (const QString &var : extra)
        env.insert(var.section('=', 0, 0), var.section('=', 1));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir->path());
    if (!out_file.isEmpty())
        p.setStandardOutputFile(out_file);
    if (!err_file.isEmpty())
        p.setStandardErrorFile(err_file);
    // No shell is involved, so arguments reach the program without globbing or quoting. They are
    // encoded with this process's locale codec, which names_as_typed depends on.
    p.start(VELLOMIN_BIN, args);
    Run r;
    if (!p.waitForFinished(60000))
        return r;
    // QProcess gives no meaningful exit code after a crash, so a crash is turned into -1 here.
    r.exit_code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    if (out_file.isEmpty())
        r.out = p.readAllStandardOutput();
    if (err_file.isEmpty())
        r.err = p.readAllStandardError();
    return r;
}

// A failed QVERIFY or QCOMPARE in a helper marks the test as failed but returns only from the
// helper, so the caller still goes on to its next line. Existing content is replaced, and the
// bytes are on disk once f is closed on return.
void TestCommandLine::put(const QString &name, const QByteArray &bytes)
{
    QFile f(path(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

// The CSV's rows, the header left out; empty when the export failed.
QByteArray TestCommandLine::csv_of(const QByteArray &settings)
{
    put("settings.cfg", settings);
    const Run r = run({"--schedule-csv", "out.csv"});
    QFile csv(path("out.csv"));
    // The status is checked before the file is opened, because out.csv may still be there from an
    // earlier call in the same test and must not be taken for this one's result.
    if (r.exit_code != 0 || !csv.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray all = csv.readAll();
    // The cut falls after the first line feed, so the byte order mark goes away together with the
    // header. What remains is one CRLF-ended line per slot.
    return all.mid(all.indexOf('\n') + 1);
}

// The sample file, and what a save of the window stores into it.
void TestCommandLine::write_sample(const QString &general)
{
    QFile sample(SAMPLES_DIR "/settings.cfg");
    // QFile::copy refuses to replace an existing file, so this helper must be the first to create
    // settings.cfg in a test and can run only once there.
    QVERIFY(sample.copy(path("settings.cfg")));
    // The copy takes over the permissions of the sample, which may be read-only in a source tree,
    // while QSettings has to write into the file below.
    QFile::setPermissions(path("settings.cfg"), QFile::ReadOwner | QFile::WriteOwner);
    QSettings s(path("settings.cfg"), QSettings::IniFormat);
    s.setValue("names/name1", QStringLiteral("Аспирин, 100 мг"));
    s.setValue("names/name2", QStringLiteral("Витамин \"D\""));
    s.setValue("times/time1", 1767249000u); // 2026-01-01 09:30 in Moscow
    s.setValue("times/time2", 1767270600u); // 15:30
    // Slots are numbered through the boxes. With three calls per box, slot 4 is the first call of
    // box 2, which is why the tests look for 09:30 in box 2 as well as in box 1.
    s.setValue("times/time4", 1767249000u);
    s.setValue("used/use1", 1);
    // Switched off although time2 is set, so that the exports have to show a time and the off
    // state together.
    s.setValue("used/use2", 0);
    s.setValue("used/use4", 1);
    if (!general.isEmpty())
        s.setValue("NUM_BOX_CALL", general);
    // QSettings buffers its changes. Without the sync the program could be started before they
    // reach the disk, and a write error would go unnoticed by the status check.
    s.sync();
    QCOMPARE(s.status(), QSettings::NoError);
}

// The lone dash makes pdftotext write to its standard output. When the tool is absent, times out
// or fails, the result is empty and the callers' checks for expected text fail.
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
    // Taken as raw bytes before the run, so that even a rewrite that keeps the same values in
    // another order or format is noticed afterwards.
    const QByteArray settings = before.readAll();

    const Run r = run({"--schedule-csv", "schedule.csv"});
    QCOMPARE(r.exit_code, 0);
    QCOMPARE(r.err, QByteArray());
    QFile csv(path("schedule.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    // Compared byte for byte, so the mark at the start, the CRLF endings, the column order and the
    // quoting are all fixed here. A field with a comma is quoted, and a quote inside a field is
    // doubled: Витамин "D" becomes "Витамин ""D""". A slot without a time still gets a row, with
    // an empty time cell.
    QCOMPARE(csv.readAll(),
             QByteArray("\xEF\xBB\xBF"
                        "Ячейка,Название лекарства,Сигнал,Время,Состояние,Осталось,Хватит до\r\n"
                        "1,\"Аспирин, 100 мг\",1,09:30,вкл.,,\r\n"
                        "1,\"Аспирин, 100 мг\",2,15:30,выкл.,,\r\n"
                        "1,\"Аспирин, 100 мг\",3,,выкл.,,\r\n"
                        "2,\"Витамин \"\"D\"\"\",1,09:30,вкл.,,\r\n"
                        "2,\"Витамин \"\"D\"\"\",2,,выкл.,,\r\n"
                        "2,\"Витамин \"\"D\"\"\",3,,выкл.,,\r\n"
                        "3,,1,,выкл.,,\r\n3,,2,,выкл.,,\r\n3,,3,,выкл.,,\r\n"
                        "4,,1,,выкл.,,\r\n4,,2,,выкл.,,\r\n4,,3,,выкл.,,\r\n"));
    QFile after(path("settings.cfg"));
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), settings); // an export writes nothing back
}

void TestCommandLine::pdf_of_the_sample_settings()
{
    write_sample();
    // The Moscow date is taken on both sides of the run, because midnight may pass in between. The
    // PDF may then carry either day, and the check accepts both.
    const QDate day_before = QDateTime::currentDateTimeUtc().addSecs(3 * 3600).date();
    const Run r = run({"--schedule-pdf", "schedule.pdf"});
    const QDate day_after = QDateTime::currentDateTimeUtc().addSecs(3 * 3600).date();
    QCOMPARE(r.exit_code, 0);
    QCOMPARE(r.err, QByteArray());

    const QString text = QString::fromUtf8(pdf_text(path("schedule.pdf")));
    QVERIFY2(text.contains(day_before.toString("dd.MM.yyyy"))
                 || text.contains(day_after.toString("dd.MM.yyyy")),
             qPrintable(text));
    // pdftotext keeps the line breaks of the layout, so a name wrapped in its cell would not be
    // found as one string. Collapsing the white space makes the search independent of where lines
    // break.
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
    // The line feed in the pattern matters: without it, a document of 10 pages would match the 1
    // as well.
    QVERIFY2(QString(facts).contains(QRegularExpression("Pages:\\s+1\n")), facts.constData());
    QVERIFY2(facts.contains("(A4)"), facts.constData());

    // The day first: the calls that are on, by time, each box once; the
    // 15:30 call is off, so it shows only in the table.
    // Each box by its number and name, on as many lines as it takes.
    QVERIFY2(flat.contains(QStringLiteral(
                 "09:30 — ячейка 1: Аспирин, 100 мг; ячейка 2: Витамин \"D\" Ячейка")),
             qPrintable(text));
    QCOMPARE(text.count(QStringLiteral("15:30")), 1);

    // pdftotext's word boxes are the font's full height, about 1.16 times
    // its size in DejaVu Sans: 14 pt gives 16.3, 12 pt would give 14, and
    // the day's time needs 16 pt at least, 18.6.
    const QByteArray boxes = pdf_text(path("schedule.pdf"), {"-bbox"});
    QList<double> heights;
    for (const QByteArray &line : boxes.split('\n')) {
        // Only words holding 09:30 are measured, as that time appears both in the day's list and
        // in the table.
        if (!line.contains("<word ") || !line.contains("09:30"))
            continue;
        // Cuts the value out of name="value". For yMin the start is four letters plus two
        // characters, the equals sign and the quote, past the match, and the value ends at the
        // next quote.
        auto attr = [&](const char *name) {
            const int at = line.indexOf(QByteArray(name) + "=\"") + int(qstrlen(name)) + 2;
            return line.mid(at, line.indexOf('"', at) - at).toDouble();
        };
        heights << attr("yMax") - attr("yMin");
    }
    // Sorting makes the checks independent of the order on the page: the first height is the
    // smallest of the three, the last the tallest, which has to be the day's time.
    std::sort(heights.begin(), heights.end());
    QCOMPARE(heights.size(), 3); // the day's, then the two table cells
    // 15.5 lies between the 14 that 12 pt text gives and the 16.3 of 14 pt, so the larger size
    // passes with room for rounding and the smaller one fails.
    QVERIFY2(heights.first() >= 15.5, qPrintable(QString::number(heights.first())));
    QVERIFY2(heights.last() >= 18.6, qPrintable(QString::number(heights.last())));
}

void TestCommandLine::largest_table_fits_a4()
{
    write_sample();
    QSettings s(path("settings.cfg"), QSettings::IniFormat);
    // 127 boxes of 2 calls make 254 slots, exactly the most that is accepted; failures_data has 15
    // × 17 = 255 as the first product refused. Both exports are asked for in a single run.
    s.setValue("NUM_BOX", 127);
    s.setValue("NUM_BOX_CALL", 2);
    s.sync();
    const Run r = run({"--schedule-pdf", "big.pdf", "--schedule-csv", "big.csv"});
    QCOMPARE(r.exit_code, 0);
    QFile csv(path("big.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QCOMPARE(csv.readAll().count('\n'), 255); // the header and 254 slots
    const QString text = QString::fromUtf8(pdf_text(path("big.pdf")));
    // The number of the last box shows that the table was not cut short. Only the paper size is
    // checked after this, not how many pages the table takes.
    QVERIFY(text.contains(QStringLiteral("127")));
    QProcess info;
    info.start("pdfinfo", {path("big.pdf")});
    QVERIFY(info.waitForFinished(30000));
    QVERIFY(info.readAllStandardOutput().contains("(A4)"));
}

void TestCommandLine::help_and_version_data()
{
    QTest::addColumn<QStringList>("env");
    QTest::addColumn<QByteArray>("choice"); // settings.cfg's [view] line, if any
    QTest::addColumn<bool>("russian");
    // LANGUAGE is set to nothing on purpose: run starts from the environment of the machine that
    // runs the tests, and a value inherited from there could pick another language.
    const QStringList english = {"LC_ALL=en_US.UTF-8", "LANGUAGE="};
    QTest::newRow("the C locale") << QStringList() << QByteArray() << true;
    QTest::newRow("the C locale, whatever LANGUAGE says")
        << QStringList {"LANGUAGE=en_US:en"} << QByteArray() << true;
    QTest::newRow("a Russian system")
        << QStringList {"LC_ALL=ru_RU.UTF-8", "LANGUAGE="} << QByteArray() << true;
    QTest::newRow("an English system") << english << QByteArray() << false;
    // Neither Russian nor English, so this row fixes the fallback: a system in another language
    // gets English, while the bare C locale gets Russian.
    QTest::newRow("a German system")
        << QStringList {"LC_ALL=de_DE.UTF-8", "LANGUAGE="} << QByteArray() << false;
    // The last two rows set the choice in settings.cfg against the locale, one in each direction,
    // and the choice has to win.
    QTest::newRow("English chosen in the C locale")
        << QStringList() << QByteArray("language=en") << false;
    QTest::newRow("Russian chosen on an English system")
        << english << QByteArray("language=ru") << true;
}

// The help in one language: in Russian no Latin word but the options, the
// program's path, the names of Vellomin, Qt and settings.cfg, and the
// formats; in English no Cyrillic letter at all.
void TestCommandLine::help_and_version()
{
    QFETCH(QStringList, env);
    QFETCH(QByteArray, choice);
    QFETCH(bool, russian);
    // Without a choice no settings.cfg is written at all, so those rows also show that help and
    // version work in an empty folder.
    if (!choice.isEmpty())
        put("settings.cfg", "[view]\n" + choice + "\n");
    Run r = run({"--help"}, env);
    QCOMPARE(r.exit_code, 0);
    for (const char *option : {"--schedule-pdf", "--schedule-csv", "--help", "--version"})
        QVERIFY2(r.out.contains(option), r.out.constData());
    const QString help = QString::fromUtf8(r.out);
    // Listed there, so it must not open the window instead.
    const Run all = run({"--help-all"}, env);
    QCOMPARE(all.exit_code, 0);
    QCOMPARE(all.out, r.out);
    if (russian) {
        QString rest = help;
        // The program's path goes first, since its folders would add Latin words of their own.
        // Then options are dropped where they stand at the start or after white space, such as
        // --help or -h.
        rest.remove(VELLOMIN_BIN).remove(QRegularExpression("(^|\\s)--?[a-z][a-z-]*"));
        QStringList latin;
        for (auto words = QRegularExpression("[A-Za-z]+").globalMatch(rest); words.hasNext();)
            latin << words.next().captured();
        latin.removeDuplicates();
        latin.sort();
        // The words are runs of Latin letters, so settings.cfg counts as two and UTF-8 leaves UTF.
        // Sorting is by character code, which puts capitals before small letters; a new Latin word
        // in the Russian help has to be added here in that order.
        QCOMPARE(latin.join(' '), QStringLiteral("CSV PDF Qt UTF Vellomin cfg settings"));
    } else {
        QVERIFY2(!help.contains(QRegularExpression("\\p{Cyrillic}")), r.out.constData());
    }
    r = run({"--version"}, env);
    QCOMPARE(r.exit_code, 0);
    QCOMPARE(r.out, QByteArray("Vellomin 2.5\n"));
}

void TestCommandLine::help_and_version_that_cannot_be_written_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("err_file"); // empty: stderr is read
    QTest::addColumn<QByteArray>("err");
    const QByteArray full = "vellomin: стандартный вывод: на диске нет места\n";
    QTest::newRow("--version") << "--version" << QString() << full;
    QTest::newRow("--help") << "--help" << QString() << full;
    // With stderr redirected as well, run has nothing to read back, so the empty text expected
    // here says nothing about the message. The exit status alone carries this row.
    QTest::newRow("--version, stderr full as well") << "--version"
                                                    << "/dev/full" << QByteArray();
}

// The text is lost, so the status must not say it was written.
void TestCommandLine::help_and_version_that_cannot_be_written()
{
    QFETCH(QString, option);
    QFETCH(QString, err_file);
    QFETCH(QByteArray, err);
    // On Linux a write to /dev/full fails with the error for a full disk, so the loss of the
    // output is provoked without filling anything.
    const Run r = run({option}, {}, "/dev/full", err_file);
    QCOMPARE(r.exit_code, 1);
    QCOMPARE(r.err, err);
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
    QTest::newRow("2^31 boxes, not called negative")
        << QByteArray("[General]\nNUM_BOX=2147483648\nNUM_BOX_CALL=1\n")
        << QStringList {"--schedule-csv", "a.csv"} << "settings.cfg"
        << "NUM_BOX должно быть целым числом от 0 до 254";
    // Cut to 32 bits, 4294967297 would be 1 and the export would succeed with one box. The range
    // must therefore be checked on the full number.
    QTest::newRow("2^32 + 1 boxes, not wrapped round to 1")
        << QByteArray("[General]\nNUM_BOX=4294967297\nNUM_BOX_CALL=1\n")
        << QStringList {"--schedule-csv", "a.csv"} << "settings.cfg"
        << "NUM_BOX должно быть целым числом от 0 до 254";
    QTest::newRow("a count in hexadecimal")
        << QByteArray("[General]\nNUM_BOX=0x10\nNUM_BOX_CALL=1\n")
        << QStringList {"--schedule-csv", "a.csv"} << "settings.cfg"
        << "NUM_BOX должно быть целым числом от 0 до 254";
    // A FIFO of the test's own stands for a device such as /dev/full,
    // which a faulty export run as root would replace.
    QTest::newRow("CSV into a FIFO or a device")
        << counts << QStringList {"--schedule-csv", "fifo.csv"} << "fifo.csv"
        << "это не обычный файл, экспорт в него не записывается";
    QTest::newRow("more boxes than the device takes")
        << QByteArray("[General]\nNUM_BOX=255\nNUM_BOX_CALL=1\n")
        << QStringList {"--schedule-csv", "a.csv"} << "settings.cfg"
        << "NUM_BOX должно быть целым числом от 0 до 254";
    // Each factor is within its own limit, but 15 × 17 is 255, one slot too many, so the product
    // has to be checked apart from the two counts.
    QTest::newRow("more slots than the device takes")
        << QByteArray("[General]\nNUM_BOX=15\nNUM_BOX_CALL=17\n")
        << QStringList {"--schedule-csv", "a.csv"} << "settings.cfg"
        << "NUM_BOX × NUM_BOX_CALL больше 254";
    QTest::newRow("a file that cannot be read whole")
        << counts + "[names\nname1=x\n"
        << QStringList {"--schedule-csv", "a.csv"} << "settings.cfg"
        << "часть файла не удаётся прочитать (строка 4 «[names»: в ней нет закрывающей скобки «]»)";
    QTest::newRow("a byte of no encoding")
        << counts + "[names]\nname1=Аспирин\n; \xff\n"
        << QStringList {"--schedule-csv", "a.csv"} << "settings.cfg"
        << "часть файла не удаётся прочитать (строка 6 «; \uFFFD»: байты";
    QTest::newRow("CSV into a missing folder")
        << counts << QStringList {"--schedule-csv", "missing/a.csv"} << "missing/a.csv"
        << "папка missing не существует";
    QTest::newRow("PDF into a missing folder")
        << counts << QStringList {"--schedule-pdf", "missing/deeper/a.pdf"}
        << "missing/deeper/a.pdf"
        << "папка missing/deeper не существует";
    // The folder is there; a file stands where a folder of the path should.
    QTest::newRow("CSV under a file")
        << counts << QStringList {"--schedule-csv", "settings.cfg/a.csv"} << "settings.cfg/a.csv"
        << "часть пути не папка";
}

void TestCommandLine::failures()
{
    QFETCH(QByteArray, settings);
    QFETCH(QStringList, args);
    QFETCH(QString, file);
    QFETCH(QString, reason);
    // The braces also close the file, which flushes it to disk before the program is started.
    if (!settings.isEmpty()) {
        QFile f(path("settings.cfg"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(settings);
    }
    // Created before the run, so that the export finds a FIFO already standing under its target
    // name.
    if (file == "fifo.csv")
        QCOMPARE(QProcess::execute("mkfifo", {path(file)}), 0);
    const Run r = run(args);
    // A hang or a crash gives -1 and fails here, so an export that blocked on the FIFO would not
    // count as a proper refusal.
    QVERIFY(r.exit_code > 0);
    const QString err = QString::fromUtf8(r.err);
    QCOMPARE(err.count('\n'), 1);
    QVERIFY2(err.contains(file) && err.contains(reason), qPrintable(err));
    // isFile is true only for a regular file. The FIFO row thus passes while the FIFO is still
    // there, and fails if the export has put an ordinary file in its place.
    QVERIFY(!QFileInfo(path(args.last())).isFile());
}

void TestCommandLine::slots_as_stored_data()
{
    QTest::addColumn<QByteArray>("stored"); // the [times] and [used] lines of box 1
    QTest::addColumn<QByteArray>("row");
    QTest::newRow("set and on") << QByteArray("[times]\ntime1=1767249000\n[used]\nuse1=1\n")
                                << QByteArray("1,,1,09:30,вкл.,,\r\n");
    QTest::newRow("set and off") << QByteArray("[times]\ntime1=1767249000\n[used]\nuse1=0\n")
                                 << QByteArray("1,,1,09:30,выкл.,,\r\n");
    // Read as the window reads it: on, with no time, which the window asks
    // about before it sends or saves anything.
    QTest::newRow("on without a time")
        << QByteArray("[used]\nuse1=1\n") << QByteArray("1,,1,,вкл.,,\r\n");
    QTest::newRow("on at time 0, never given one")
        << QByteArray("[times]\ntime1=0\n[used]\nuse1=1\n") << QByteArray("1,,1,,вкл.,,\r\n");
    // A reader that guessed the base from the prefix would take the leading 0 for octal, fail on
    // the digit 9 and lose the time.
    QTest::newRow("a leading zero is still decimal")
        << QByteArray("[times]\ntime1=01767249000\n[used]\nuse1=1\n")
        << QByteArray("1,,1,09:30,вкл.,,\r\n");
    // Read as hexadecimal this would be 1767240296 and show as 07:04. The time cell has to stay
    // empty instead, while the switch is still read as on.
    QTest::newRow("a time in hexadecimal is no time")
        << QByteArray("[times]\ntime1=0x6955f268\n[used]\nuse1=1\n")
        << QByteArray("1,,1,,вкл.,,\r\n");
    QTest::newRow("a switch in hexadecimal is off")
        << QByteArray("[times]\ntime1=1767249000\n[used]\nuse1=0x1\n")
        << QByteArray("1,,1,09:30,выкл.,,\r\n");
}

void TestCommandLine::slots_as_stored()
{
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, row);
    QCOMPARE(csv_of("[General]\nNUM_BOX=1\nNUM_BOX_CALL=1\n" + stored), row);
    // Counts are decimal too: "012" is twelve boxes, not ten.
    const QByteArray twelve = csv_of("[General]\nNUM_BOX=012\nNUM_BOX_CALL=1\n");
    // The header is already gone and there is one call per box, so the count of line feeds is the
    // count of boxes.
    QCOMPARE(twelve.count('\n'), 12);
}

void TestCommandLine::names_in_every_encoding_data()
{
    QTest::addColumn<QByteArray>("settings");
    // One text is encoded in several ways and has to give the same row each time. The comma in the
    // name makes the quoting part of the comparison.
    const QString text = QString::fromUtf8("[General]\nNUM_BOX=1\nNUM_BOX_CALL=1\n"
                                           "[names]\nname1=Аспирин, 500 мг\n");
    QTest::newRow("UTF-8") << text.toUtf8();
    QTest::newRow("UTF-8 with a byte order mark") << "\xEF\xBB\xBF" + text.toUtf8();
    // Windows-1251 has no byte order mark, so nothing at the start of the file announces it.
    QTest::newRow("Windows-1251") << QTextCodec::codecForName("Windows-1251")->fromUnicode(text);
    QTest::newRow("UTF-16 LE with a byte order mark")
        << QTextCodec::codecForName("UTF-16LE")->fromUnicode(QChar(0xFEFF) + text);
    QTest::newRow("UTF-16 BE with a byte order mark")
        << QTextCodec::codecForName("UTF-16BE")->fromUnicode(QChar(0xFEFF) + text);
}

void TestCommandLine::names_in_every_encoding()
{
    QFETCH(QByteArray, settings);
    QCOMPARE(csv_of(settings), QByteArray("1,\"Аспирин, 500 мг\",1,,выкл.,,\r\n"));
}

void TestCommandLine::formulas_are_neutralised_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("cell");
    // Two steps show in the expected cell: the apostrophe is put before the name, then the result
    // is quoted as CSV, so the apostrophe stands inside the outer quotes.
    QTest::newRow("=") << "=HYPERLINK(\"http://x\")"
                       << QByteArray("\"'=HYPERLINK(\"\"http://x\"\")\"");
    QTest::newRow("+") << "+1" << QByteArray("'+1");
    QTest::newRow("-") << "-2+3" << QByteArray("'-2+3");
    QTest::newRow("@") << "@SUM(A1)" << QByteArray("'@SUM(A1)");
    QTest::newRow("tab") << "\t=1" << QByteArray("'\t=1");
    // A carriage return makes quotes necessary, as it could otherwise be read as the end of the
    // row; the tab in the row above needs none.
    QTest::newRow("carriage return") << "\r=1" << QByteArray("\"'\r=1\"");
    QTest::newRow("= later is plain") << "a=b" << QByteArray("a=b");
}

// A spreadsheet would run these as formulas.
void TestCommandLine::formulas_are_neutralised()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, cell);
    put("settings.cfg", "[General]\nNUM_BOX=1\nNUM_BOX_CALL=1\n");
    {
        // QSettings does the escaping, so a name with quotes, a tab or a carriage return is stored
        // as the INI format requires. The block ends before the file is read, because the
        // destructor writes out what is pending.
        QSettings s(path("settings.cfg"), QSettings::IniFormat);
        s.setValue("names/name1", name);
    }
    QFile f(path("settings.cfg"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(csv_of(f.readAll()), "1," + cell + ",1,,выкл.,,\r\n");
}

void TestCommandLine::settings_file_is_never_written_over_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("named"); // as the line names it
    QTest::newRow("CSV by name") << QStringList {"--schedule-csv", "settings.cfg"}
                                 << "settings.cfg";
    // FOLDER stands for the working folder's name, DIR for its path.
    QTest::newRow("CSV by another path")
        << QStringList {"--schedule-csv", "../FOLDER/settings.cfg"} << "../FOLDER/settings.cfg";
    QTest::newRow("CSV through a link") << QStringList {"--schedule-csv", "link.csv"} << "link.csv";
    // A hard link is a second name for the same file, not a pointer to the first, so resolving
    // paths does not lead back to settings.cfg. The two names have to be recognised by the
    // identity of the file itself.
    QTest::newRow("CSV through a hard link")
        << QStringList {"--schedule-csv", "hard.csv"} << "hard.csv";
    QTest::newRow("PDF by its full path")
        << QStringList {"--schedule-pdf=DIR/settings.cfg"} << "DIR/settings.cfg";
}

void TestCommandLine::settings_file_is_never_written_over()
{
    QFETCH(QStringList, args);
    QFETCH(QString, named);
    // Both strings are rewritten, because the error line is expected to repeat the path just as it
    // was typed.
    for (QString *text : {&args.last(), &named}) {
        text->replace("FOLDER", QFileInfo(dir->path()).fileName());
        text->replace("DIR", dir->path());
    }
    write_sample();
    // The target is relative and is resolved from the folder that holds the link, so it means the
    // settings.cfg beside it.
    QVERIFY(QFile::link("settings.cfg", path("link.csv")));
    QCOMPARE(QProcess::execute("ln", {path("settings.cfg"), path("hard.csv")}), 0);
    QFile before(path("settings.cfg"));
    QVERIFY(before.open(QIODevice::ReadOnly));
    const QByteArray settings = before.readAll();
    const Run r = run(args);
    QCOMPARE(r.exit_code, 1);
    const QString err = QString::fromUtf8(r.err);
    QCOMPARE(err.count('\n'), 1);
    QVERIFY2(err.contains(named + ": это файл настроек"), qPrintable(err));
    QFile after(path("settings.cfg"));
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), settings);
    // Hidden and System are included so that a temporary file left by the refused export would
    // show up too.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList({"hard.csv", "link.csv", "settings.cfg"}));
}

void TestCommandLine::one_file_for_both_exports_data()
{
    QTest::addColumn<QString>("csv");
    QTest::addColumn<QString>("pdf");
    QTest::newRow("the same name") << "new.csv"
                                   << "new.csv";
    QTest::newRow("spelt another way") << "new.csv"
                                       << "./folder/../new.csv";
    // The folder link makes two different paths lead to one place where no file exists yet, so the
    // folders have to be compared as well as the file names.
    QTest::newRow("through a link to the folder") << "folder/new.csv"
                                                  << "folder-link/new.csv";
    // to-new.pdf points to new.csv, which does not exist. Writing through the link would create
    // it, so a check that looks only at existing files would miss the clash.
    QTest::newRow("through a link to a file not yet made") << "new.csv"
                                                           << "to-new.pdf";
    QTest::newRow("through a link to an old file") << "old.csv"
                                                   << "to-old.pdf";
    QTest::newRow("through a hard link") << "old.csv"
                                         << "hard.pdf";
}

// The PDF would replace the CSV: refused before either is written.
void TestCommandLine::one_file_for_both_exports()
{
    QFETCH(QString, csv);
    QFETCH(QString, pdf);
    write_sample();
    put("old.csv", "old\n");
    QVERIFY(QDir(dir->path()).mkdir("folder"));
    QVERIFY(QFile::link("folder", path("folder-link")));
    QVERIFY(QFile::link("new.csv", path("to-new.pdf")));
    QVERIFY(QFile::link("old.csv", path("to-old.pdf")));
    QCOMPARE(QProcess::execute("ln", {path("old.csv"), path("hard.pdf")}), 0);
    // System is needed for the link whose target is missing, as QDir leaves such links out
    // otherwise.
    const auto files = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    const QStringList before = QDir(dir->path()).entryList(files);

    const Run r = run({"--schedule-csv", csv, "--schedule-pdf", pdf});
    QCOMPARE(r.exit_code, 1);
    // The line names the PDF, as typed, as the file that is refused, although the CSV comes first
    // on the command line.
    QCOMPARE(QString::fromUtf8(r.err),
             "vellomin: " + pdf
                 + ": это тот же файл, что и для --schedule-csv, "
                   "два экспорта в один файл не записываются\n");
    QCOMPARE(QDir(dir->path()).entryList(files), before);
    // Looked at separately because the listing above does not go into subfolders, and one row aims
    // both exports at this one.
    QCOMPARE(QDir(path("folder")).entryList(files), QStringList());
    QFile old(path("old.csv"));
    QVERIFY(old.open(QIODevice::ReadOnly));
    // The old content has to survive, since two rows reach old.csv through a symbolic or a hard
    // link.
    QCOMPARE(old.readAll(), QByteArray("old\n"));
}

void TestCommandLine::names_as_typed_data()
{
    QTest::addColumn<QStringList>("args"); // each character one byte
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("refused"); // the name the line shows; empty: written
    // Each Latin-1 character stands for one byte to be passed. FF and FE cannot occur in UTF-8, so
    // the name has no valid reading in that encoding.
    const QString csv = QString::fromLatin1("\xFF\xFE.csv");
    const QString pdf = QString::fromLatin1("\xFF\xFE.pdf");
    // EF BF BD is the replacement character in UTF-8. It stands here twice, once for each of the
    // two bad bytes.
    const QByteArray shown = "\xEF\xBF\xBD\xEF\xBF\xBD";
    QTest::newRow("CSV, bytes that are not UTF-8")
        << QStringList {"--schedule-csv", csv} << "C.UTF-8" << shown + ".csv";
    QTest::newRow("PDF after =, bytes that are not UTF-8")
        << QStringList {"--schedule-pdf=" + pdf} << "C.UTF-8" << shown + ".pdf";
    // The good CSV name must not be written either: the listing expected afterwards holds only
    // settings.cfg, so both names have to be checked before the first export.
    QTest::newRow("a good CSV name and a PDF name that is not UTF-8")
        << QStringList {"--schedule-csv", "a.csv", "--schedule-pdf", pdf} << "C.UTF-8"
        << shown + ".pdf";
    QTest::newRow("UTF-8 Cyrillic in the C locale")
        << QStringList {"--schedule-csv", QString::fromLatin1("\xD0\x90\xD0\xB1.csv")} << "C"
        << QByteArray();
}

// A name is written as it was typed, byte for byte, or refused: never
// under another name.
void TestCommandLine::names_as_typed()
{
    QFETCH(QStringList, args);
    QFETCH(QString, locale);
    QFETCH(QByteArray, refused);
    write_sample();
    // QProcess passes arguments in the locale's encoding; Latin-1 passes
    // each byte as it is.
    QTextCodec *const codec = QTextCodec::codecForLocale();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
    const Run r = run(args, {"LC_ALL=" + locale});
    // Put back before the folder is listed, because Qt also decodes file names with this codec and
    // Аб.csv would come out as four Latin-1 characters before the dot. Later tests need it
    // restored too.
    QTextCodec::setCodecForLocale(codec);

    const QStringList files
        = QDir(dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    if (refused.isEmpty()) {
        QCOMPARE(r.exit_code, 0);
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(files, QStringList({"settings.cfg", QStringLiteral("Аб.csv")}));
        return;
    }
    QCOMPARE(r.exit_code, 1);
    QCOMPARE(r.err,
             "vellomin: " + refused
                 + ": имя не в кодировке системы (UTF-8), файл получил бы другое имя\n");
    QCOMPARE(files, QStringList({"settings.cfg"}));
}

void TestCommandLine::only_a_regular_settings_file_is_read_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a folder") << "folder"
                              << "это папка, а не файл";
    QTest::newRow("a FIFO") << "fifo"
                            << "это не обычный файл, а канал или устройство";
    // The link leads to /dev/zero, so the kind of file must be judged by the link's target and not
    // by the link.
    QTest::newRow("a link to a device") << "device"
                                        << "это не обычный файл, а канал или устройство";
}

// One line and status 1, at once: a FIFO would block the read, a device
// never end it.
void TestCommandLine::only_a_regular_settings_file_is_read()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString settings = path("settings.cfg");
    if (kind == "folder")
        QVERIFY(QDir().mkdir(settings));
    else if (kind == "fifo")
        QCOMPARE(QProcess::execute("mkfifo", {settings}), 0);
    else
        QVERIFY(QFile::link("/dev/zero", settings));
    // If the program did block on the FIFO or read the device without end, run would give up after
    // its 60 seconds and return -1, which fails the next check.
    const Run r = run({"--schedule-csv", "a.csv"});
    QCOMPARE(r.exit_code, 1);
    QCOMPARE(QString::fromUtf8(r.err), QString("vellomin: %1: %2\n").arg(settings, reason));
    QVERIFY(!QFile::exists(path("a.csv")));
}

void TestCommandLine::failed_writes_leave_no_cut_file_data()
{
    QTest::addColumn<QString>("option");
    // One NAME=value string handed to run as an environment variable, for the library that
    // LD_PRELOAD loads into the program.
    QTest::addColumn<QString>("fault"); // for the shim
    QTest::addColumn<QString>("reason");
    const QString full = "на диске нет места";
    QTest::newRow("CSV, no room") << "--schedule-csv"
                                  << "ENOSPC_AFTER=0" << full;
    QTest::newRow("CSV, room for half") << "--schedule-csv"
                                        << "ENOSPC_AFTER=300" << full;
    QTest::newRow("CSV, the file cannot be put in place") << "--schedule-csv"
                                                          << "FAIL_RENAMES=1"
                                                          << "ошибка чтения или записи на диске";
    QTest::newRow("PDF, no room") << "--schedule-pdf"
                                  << "ENOSPC_AFTER=0" << full;
    QTest::newRow("PDF, room for part") << "--schedule-pdf"
                                        << "ENOSPC_AFTER=4096" << full;
    QTest::newRow("PDF, the file cannot be put in place") << "--schedule-pdf"
                                                          << "FAIL_RENAMES=1"
                                                          << "ошибка чтения или записи на диске";
}

// The disk fills while the export is written, or the written file cannot
// take its name: a failure, and no file.
void TestCommandLine::failed_writes_leave_no_cut_file()
{
    QFETCH(QString, option);
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    write_sample();
    // The two ASAN_OPTIONS settings matter only in a build with AddressSanitizer: one turns leak
    // checking off, the other stops it from refusing to start because another library was loaded
    // ahead of it.
    const Run r = run(
        {option, "out"},
        {"LD_PRELOAD=" ENOSPC_SHIM, fault, "ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0"});
    QCOMPARE(r.exit_code, 1);
    QCOMPARE(QString::fromUtf8(r.err), "vellomin: out: " + reason + "\n");
    // Hidden files are listed as well, so a half-written temporary file fails the test just as a
    // cut export does.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList({"settings.cfg"}));
}

void TestCommandLine::options_with_equals_data()
{
    QTest::addColumn<QString>("arg");
    // A mistake on the command line is expected to end with 2, while the tests of refused or
    // failed exports expect 1.
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("err");
    QTest::addColumn<QStringList>("env");
    QTest::newRow("--schedule-pdf=FILE")
        << "--schedule-pdf=out.pdf" << 0 << QByteArray() << QStringList();
    QTest::newRow("--schedule-csv=FILE")
        << "--schedule-csv=out.csv" << 0 << QByteArray() << QStringList();
    QTest::newRow("an empty --schedule-csv=")
        << "--schedule-csv=" << 2 << QByteArray("vellomin: --schedule-csv: не указан файл\n")
        << QStringList();
    QTest::newRow("an empty --schedule-pdf=")
        << "--schedule-pdf=" << 2 << QByteArray("vellomin: --schedule-pdf: не указан файл\n")
        << QStringList();
    // The parser's own sentence, in the program's words.
    QTest::newRow("--schedule-pdf with nothing after it")
        << "--schedule-pdf" << 2 << QByteArray("vellomin: --schedule-pdf: не указан файл\n")
        << QStringList();
    QTest::newRow("an option of ours misspelt")
        << "--schedule-pdfx" << 2 << QByteArray("vellomin: --schedule-pdfx: неизвестный параметр\n")
        << QStringList();
    const QStringList english = {"LC_ALL=en_US.UTF-8", "LANGUAGE="};
    QTest::newRow("English: an empty --schedule-csv=")
        << "--schedule-csv=" << 2 << QByteArray("vellomin: --schedule-csv: no file given\n")
        << english;
    QTest::newRow("English: --schedule-pdf with nothing after it")
        << "--schedule-pdf" << 2 << QByteArray("vellomin: --schedule-pdf: no file given\n")
        << english;
    QTest::newRow("English: an option of ours misspelt")
        << "--schedule-pdfx" << 2 << QByteArray("vellomin: --schedule-pdfx: unknown option\n")
        << english;
}

void TestCommandLine::options_with_equals()
{
    QFETCH(QString, arg);
    QFETCH(int, status);
    QFETCH(QByteArray, err);
    QFETCH(QStringList, env);
    write_sample();
    const Run r = run({arg}, env);
    QCOMPARE(r.exit_code, status);
    QCOMPARE(r.err, err);
    // Empty both when nothing follows the equals sign and when there is no equals sign at all, as
    // in --schedule-pdfx. In those rows path gives the folder itself, which is not a regular file,
    // so the next check holds without a special case.
    const QString file = arg.section('=', 1);
    QCOMPARE(QFileInfo(path(file)).isFile(), !file.isEmpty());
    if (!file.isEmpty())
        QVERIFY(QFileInfo(path(file)).size() > 100);
}

void TestCommandLine::full_disk_leaves_no_cut_file_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("half"); // else only the last byte is missing
    for (const char *option : {"--schedule-pdf", "--schedule-csv"}) {
        const QString name
            = option == QLatin1String("--schedule-pdf") ? "schedule.pdf" : "schedule.csv";
        QTest::newRow(qPrintable(name + ", half of it")) << option << name << true;
        // The last buffered write, the one a save file's commit missed.
        QTest::newRow(qPrintable(name + ", all but the last byte")) << option << name << false;
    }
}

// The disk fills while the export writes: it fails, says so, and leaves
// the file of an earlier export as it was, and no file where there was none.
void TestCommandLine::full_disk_leaves_no_cut_file()
{
    QFETCH(QString, option);
    QFETCH(QString, name);
    QFETCH(bool, half);
    write_sample();
    // An undisturbed export comes first. It supplies the earlier file that must survive, and its
    // size sets the limits for the runs that fail.
    QCOMPARE(run({option, name}).exit_code, 0);
    QFile earlier(path(name));
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    const QByteArray whole = earlier.readAll();
    // Closed here and opened again by name at the end. A handle kept open would go on reading the
    // old content even if a new file had taken the name.
    earlier.close();
    const QStringList before = QDir(dir->path()).entryList(QDir::Files);

    // The sanitizers' runtime would have to load first.
    const QStringList full_disk
        = {"LD_PRELOAD=" ENOSPC_SHIM,
           "ENOSPC_AFTER=" + QString::number(half ? whole.size() / 2 : whole.size() - 1),
           "ASAN_OPTIONS=" + qEnvironmentVariable("ASAN_OPTIONS") + ":verify_asan_link_order=0"};
    // The first target already exists and must keep its content; the second does not exist and
    // must not appear. Both failures are then judged by the one comparison of content and listing
    // below.
    for (const QString &target : {name, "new-" + name}) {
        const Run r = run({option, target}, full_disk);
        QCOMPARE(r.exit_code, 1);
        const QString err = QString::fromUtf8(r.err);
        QVERIFY2(err.count('\n') == 1 && err.contains(target) && err.contains("на диске нет места"),
                 qPrintable(err));
    }
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), whole);
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), before);
}

// Gives the test a QCoreApplication and no GUI application, so the test itself needs no display
// either.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
