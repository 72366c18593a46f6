// Printing through a real CUPS: a cupsd of the test's own (its own folder
// and socket, through CUPS_SERVER; the system's service is not touched)
// with a cups-pdf queue, whose PDF shows what reached the printer, a queue
// that refuses jobs and a stopped one. The print dialog is driven from a timer, as a
// user would click it, since a printer removed while it is open can only
// be removed then.

#include "message_box.h"
#include "schedule.h"
#include "schedule_print.h"
#include "print_dialog.h"
#include "support.h"
#include "widget_state.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <pwd.h>
#include <unistd.h>

constexpr char PDF_QUEUE[] = "vellomin-pdf";
constexpr char REFUSING_QUEUE[] = "vellomin-refuses";
constexpr char GONE_QUEUE[] = "vellomin-gone";
constexpr char STOPPED_QUEUE[] = "vellomin-stopped";

static Schedule make(int boxes, int calls)
{
    return every_slot_on(boxes, calls, [](int i) { return at(1 + i / 12, i % 12 * 5); });
}

// The window's state, as a settings file or the device would leave it.
static void set_current_schedule(const Schedule &s)
{
    NUM_BOX = s.boxes;
    NUM_BOX_CALL = s.calls;
    NUM_CALLS = s.boxes * s.calls;
    drug_name = s.names;
    u_time.clear();
    is_used.clear();
    time_set.clear();
    for (int i = 0; i < NUM_CALLS; ++i) {
        u_time << s.times[i];
        is_used << (s.on[i] ? 1 : 0);
        time_set << (s.set[i] ? 1 : 0);
    }
    u_time << 0;
    is_used << 1;
}

static QString run(const QString &program, const QStringList &args, int *status = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    p.waitForFinished(30000);
    if (status)
        *status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAll());
}

class TestPrintCups : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void prints_on_a_pdf_printer_data();
    void prints_on_a_pdf_printer();
    void a_job_not_taken_says_so_data();
    void a_job_not_taken_says_so();

private:
    QString start_cupsd();
    bool add_queue(const char *name);
    QString socket() const { return root.filePath("cups.sock"); }
    // cups-pdf writes into PDF/ in the home of the job's user.
    QString output_folder() const;

    QTemporaryDir root;
    QTemporaryDir home;
    QProcess cupsd;
};

// Files of its own for everything cupsd keeps; only the socket to talk to.
QString TestPrintCups::start_cupsd()
{
    if (geteuid() != 0)
        return QStringLiteral("cupsd and the cups-pdf backend need root; run the tests as root");
    for (const char *needed :
         {"/usr/sbin/cupsd", "/usr/sbin/lpadmin", "/usr/lib/cups/backend/cups-pdf",
          "/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd"})
        if (!QFile::exists(needed))
            return QStringLiteral("%1 is missing (tools/deps.sh test installs cups and "
                                  "printer-driver-cups-pdf)")
                .arg(needed);
    const QString d = root.path();
    // Filters run as an unprivileged user, which must reach the spool.
    QFile::setPermissions(d, QFileDevice::Permissions(0x7755));
    for (const char *sub : {"spool", "tmp", "cache", "state", "log"})
        QDir(d).mkpath(sub);
    QFile::setPermissions(root.filePath("tmp"), QFileDevice::Permissions(0x7777));
    QFile files(root.filePath("cups-files.conf"));
    QFile conf(root.filePath("cupsd.conf"));
    if (!files.open(QIODevice::WriteOnly) || !conf.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write the configuration");
    files.write(QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/tmp\n"
                               "CacheDir %1/cache\nStateDir %1/state\n"
                               "ErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                               "PageLog %1/log/page_log\nSystemGroup root\n")
                    .arg(d)
                    .toUtf8());
    conf.write(QStringLiteral("Listen %1\nBrowsing No\nDefaultAuthType None\nWebInterface No\n"
                              "LogLevel warn\n<Location />\nOrder allow,deny\nAllow all\n"
                              "</Location>\n<Policy default>\n<Limit All>\nOrder deny,allow\n"
                              "</Limit>\n</Policy>\n")
                   .arg(socket())
                   .toUtf8());
    files.close();
    conf.close();
    cupsd.setProcessChannelMode(QProcess::MergedChannels);
    cupsd.start("/usr/sbin/cupsd", {"-f", "-c", conf.fileName(), "-s", files.fileName()});
    if (!cupsd.waitForStarted(10000))
        return QStringLiteral("cupsd does not start: ") + cupsd.errorString();
    QElapsedTimer waited;
    waited.start();
    while (!run("lpstat", {"-h", socket(), "-r"}).contains("scheduler is running")) {
        if (cupsd.state() != QProcess::Running || waited.elapsed() > 15000)
            return QStringLiteral("cupsd did not come up: ") + QString::fromUtf8(cupsd.readAll())
                + run("tail", {"-5", root.filePath("log/error_log")});
        QTest::qWait(100);
    }
    return QString();
}

bool TestPrintCups::add_queue(const char *name)
{
    int status = 0;
    const QString out = run("lpadmin",
                            {"-h", socket(), "-p", name, "-E", "-v", "cups-pdf:/", "-P",
                             "/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd"},
                            &status);
    if (status != 0)
        qWarning("lpadmin: %s", qPrintable(out));
    return status == 0;
}

QString TestPrintCups::output_folder() const
{
    const passwd *user = getpwuid(geteuid());
    return QDir(QFile::decodeName(user ? user->pw_dir : "/root")).filePath("PDF");
}

void TestPrintCups::initTestCase()
{
    QVERIFY(root.isValid());
    const QString why = start_cupsd();
    if (!why.isEmpty())
        QSKIP(qPrintable(QStringLiteral("no private cupsd: ") + why));
    // Before anything in this process asks CUPS.
    qputenv("CUPS_SERVER", QFile::encodeName(socket()));
    qputenv("HOME", QFile::encodeName(home.path()));
    QVERIFY(QDir(home.path()).mkpath("Documents"));
    QVERIFY(add_queue(PDF_QUEUE));
    QVERIFY(add_queue(REFUSING_QUEUE));
    QVERIFY(add_queue(GONE_QUEUE));
    QVERIFY(add_queue(STOPPED_QUEUE));
    int status = 0;
    run("cupsreject", {"-h", socket(), REFUSING_QUEUE}, &status);
    QCOMPARE(status, 0);
    run("cupsdisable", {"-h", socket(), STOPPED_QUEUE}, &status);
    QCOMPARE(status, 0);
    set_up_message_font();
}

void TestPrintCups::cleanupTestCase()
{
    if (cupsd.state() == QProcess::Running) {
        cupsd.terminate();
        if (!cupsd.waitForFinished(10000))
            cupsd.kill();
    }
}

// Opens the print dialog of the program and, from a timer, picks `queue`,
// runs `meanwhile` and clicks Print; gives the file name the dialog
// offered for Print to File.
static QString print_through_dialog(const QString &queue, std::function<void()> meanwhile = {})
{
    QWidget main;
    QString offered;
    bool picked = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        if (picked || !dialog || !dialog->isVisible())
            return;
        picked = true;
        if (auto *file = dialog->findChild<QLineEdit *>(QStringLiteral("filename")))
            offered = file->text();
        auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
        const int index = printers ? printers->findText(queue) : -1;
        if (index < 0) {
            qWarning("no printer %s in the dialog", qPrintable(queue));
            dialog->reject();
            return;
        }
        printers->setCurrentIndex(index);
        if (meanwhile)
            meanwhile();
        dialog->accept();
    });
    timer.start(5);
    print_schedule_dialog(&main);
    return offered;
}

void TestPrintCups::prints_on_a_pdf_printer_data()
{
    QTest::addColumn<int>("boxes");
    QTest::addColumn<int>("calls");
    QTest::newRow("one page") << 4 << 3;
    QTest::newRow("254 slots") << 1 << 254;
}

// What reached the printer: the export's pages, on A4; and the dialog's
// Print to File offered the documents folder.
void TestPrintCups::prints_on_a_pdf_printer()
{
    QFETCH(int, boxes);
    QFETCH(int, calls);
    // The window's schedule is what the program holds.
    const Schedule s = make(boxes, calls);
    set_current_schedule(s);
    QTemporaryDir dir;
    QString error;
    const QString exported = dir.filePath("export.pdf");
    QVERIFY2(write_schedule_pdf(s, exported, error), qPrintable(error));
    const QRegularExpression pages_line(QStringLiteral("Pages:\\s+(\\d+)"));
    const int pages = pages_line.match(run("pdfinfo", {exported})).captured(1).toInt();
    QVERIFY(pages > 0);

    // cups-pdf names the file after the job, so a run before this one may
    // have left one of the same name: a file counts once it is rewritten.
    const QDir out(output_folder());
    QHash<QString, QDateTime> before;
    for (const QFileInfo &file : out.entryInfoList({"*.pdf"}, QDir::Files))
        before.insert(file.fileName(), file.lastModified());
    BoxAnswerer answerer;
    const QString offered = print_through_dialog(PDF_QUEUE);
    QCOMPARE(offered, QDir(home.filePath("Documents")).filePath("Расписание приёма лекарств.pdf"));
    QString printed;
    QElapsedTimer waited;
    waited.start();
    while (printed.isEmpty() && waited.elapsed() < 60000) {
        QTest::qWait(200);
        for (const QFileInfo &file : out.entryInfoList({"*.pdf"}, QDir::Files))
            if (before.value(file.fileName()) != file.lastModified())
                printed = file.filePath();
    }
    QVERIFY2(!printed.isEmpty(), qPrintable(run("tail", {"-5", root.filePath("log/error_log")})));
    QTest::qWait(1000); // cups-pdf may still be writing it
    const QString info = run("pdfinfo", {printed});
    QFile::remove(printed);
    qInfo("printed %d pages, the export %d", pages_line.match(info).captured(1).toInt(), pages);
    QCOMPARE(pages_line.match(info).captured(1).toInt(), pages);
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:.*\\(A4\\)"))),
             qPrintable(info));
    QCOMPARE(answerer.boxes.size(), 0);
}

void TestPrintCups::a_job_not_taken_says_so_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<bool>("remove"); // while the dialog is open
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("waiting"); // jobs held in the queue
    QTest::newRow("a queue that refuses jobs")
        << REFUSING_QUEUE << false
        << QStringLiteral("принтер «%1» не принимает задания").arg(REFUSING_QUEUE) << 0;
    QTest::newRow("a printer removed while the dialog is open")
        << GONE_QUEUE << true << QStringLiteral("принтер «%1» не найден").arg(GONE_QUEUE) << 0;
    QTest::newRow("a stopped printer, which holds the job")
        << STOPPED_QUEUE << false
        << QStringLiteral("принтер «%1» остановлен. Задание ждёт в очереди и будет напечатано, "
                          "когда принтер снова включат")
               .arg(STOPPED_QUEUE)
        << 1;
}

void TestPrintCups::a_job_not_taken_says_so()
{
    QFETCH(QString, queue);
    QFETCH(bool, remove);
    QFETCH(QString, reason);
    QFETCH(int, waiting);
    set_current_schedule(make(2, 2));
    BoxAnswerer answerer;
    answerer.then(BoxAnswerer::click("Ok"));
    print_through_dialog(queue, [&] {
        if (remove)
            run("lpadmin", {"-h", socket(), "-x", queue});
    });
    QTRY_COMPARE(answerer.boxes.size(), 1);
    QCOMPARE(answerer.boxes[0].text,
             QStringLiteral("Не удалось напечатать расписание: %1.").arg(reason));
    QCOMPARE(answerer.boxes[0].icon, QMessageBox::Warning);
    QCOMPARE(box_look_faults(answerer.boxes[0]), QString());
    if (remove)
        return;
    const QStringList jobs = run("lpstat", {"-h", socket(), "-W", "not-completed", "-o", queue})
                                 .split('\n', Qt::SkipEmptyParts);
    run("cancel", {"-h", socket(), "-a", queue});
    QCOMPARE(jobs.size(), waiting);
}

QTEST_MAIN(TestPrintCups)
#include "tst_print_cups.moc"
