// One program per working folder: each instance is a process of its own,
// this binary run with --child, which starts the program through qMain.

#include "file_lock.h"
#include "main.h"
#include "support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QWidget>

#include <dlfcn.h>
#include <functional>
#include <memory>
#include <unistd.h>

// Runs once, just before the next lock is taken: what another instance may
// do between a lock file's open and its lock.
static std::function<void()> before_next_flock;
// Runs before every lock until cleared.
static std::function<void()> before_every_flock;

extern "C" int flock(int fd, int operation)
{
    static const auto real = reinterpret_cast<int (*)(int, int)>(dlsym(RTLD_NEXT, "flock"));
    if (before_next_flock) {
        const std::function<void()> step = std::move(before_next_flock);
        before_next_flock = nullptr;
        step();
    }
    if (before_every_flock)
        before_every_flock();
    return real(fd, operation);
}

// The line of `box`'s text, as laid out at its width, where `part` begins.
static QString line_with(const QMessageBox *box, const QString &part)
{
    const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    QTextDocument doc;
    doc.setDocumentMargin(0);
    doc.setDefaultFont(label->font());
    if (label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
        doc.setHtml(label->text());
    else
        doc.setPlainText(label->text());
    doc.setTextWidth(label->contentsRect().width());
    doc.size(); // lays it out
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const int at = block.text().indexOf(part);
        if (at < 0)
            continue;
        const QTextLine line = block.layout()->lineForTextPosition(at);
        if (!line.isValid())
            break;
        return block.text().mid(line.textStart(), line.textLength());
    }
    return QString();
}

// In the child: report each box and answer it with its first button; report
// the window once it is up, then close it with "Да" unless told to hold
// (--hold: keep the window open until killed).
static void child_hook()
{
    if (!in_child())
        return;
    auto *answerer = new BoxAnswerer;
    answerer->then([](QMessageBox *box) {
        printf("box.text=%s\nbox.icon=%d\nbox.folder_line=%s\n", box->text().toUtf8().constData(),
               int(box->icon()),
               line_with(box, QDir::toNativeSeparators(QDir::currentPath())).toUtf8().constData());
        fflush(stdout);
        BoxAnswerer::click(box->buttons().value(0)->text())(box);
    });
    when_window_shows([answerer](QWidget *w) mutable {
        printf("visible=1\n");
        fflush(stdout);
        if (child_option("--hold"))
            return;
        delete answerer; // the close confirmation, then the transfer result
        answerer = new BoxAnswerer;
        answerer->then(BoxAnswerer::click(QStringLiteral("Да")))
            .then(BoxAnswerer::click(QStringLiteral("Ok")));
        w->close();
    });
}
Q_COREAPP_STARTUP_FUNCTION(child_hook)

class TestFolderLock : public QObject
{
    Q_OBJECT

private slots:
    void second_instance_is_refused();
    void lock_file_removed_before_its_lock_is_not_taken();
    void lock_file_removed_under_every_attempt_is_busy();
    void lock_of_a_killed_program_is_taken_over_data();
    void lock_of_a_killed_program_is_taken_over();
    void what_holds_the_lock_name_is_told_data();
    void what_holds_the_lock_name_is_told();
};

static const QByteArray SETTINGS = "[General]\nNUM_BOX=4\nNUM_BOX_CALL=3\n[names]\nname1=First\n";

static void put_settings(const QTemporaryDir &dir)
{
    QFile f(dir.filePath("settings.cfg"));
    if (!f.open(QIODevice::WriteOnly) || f.write(SETTINGS) != SETTINGS.size())
        qFatal("cannot write settings.cfg");
}

static void start(QProcess &child, const QTemporaryDir &dir, bool hold_open)
{
    child.setWorkingDirectory(dir.path());
    QStringList args {"--child"};
    if (hold_open)
        args << "--hold";
    child.start(QCoreApplication::applicationFilePath(), args);
}

// Until the child's window is up.
static bool window_up(QProcess &child)
{
    QByteArray out;
    while (!out.contains("visible=1\n")) {
        if (!child.waitForReadyRead(30000))
            return false;
        out += child.readAllStandardOutput();
    }
    return true;
}

// A user's name with a space in the path: a box that wraps its text breaks
// the path there.
void TestFolderLock::second_instance_is_refused()
{
    QTemporaryDir parent, other;
    QVERIFY(QDir(parent.path()).mkdir(QStringLiteral("Иван Петров")));
    QTemporaryDir dir(parent.filePath(QStringLiteral("Иван Петров/Vellomin-XXXXXX")));
    put_settings(dir);
    put_settings(other);
    QProcess first;
    start(first, dir, true);
    QVERIFY(window_up(first));
    // However long the first has been open, its lock holds.
    QFile lock(dir.filePath("settings.cfg.lock"));
    QVERIFY(lock.open(QIODevice::ReadWrite));
    QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                             QFileDevice::FileModificationTime));
    lock.close();

    QProcess second;
    start(second, dir, false);
    const ProgramRun refused = finish_program(second);
    QVERIFY(refused.exit_code > 0);
    const QString folder = QDir::toNativeSeparators(dir.path());
    QCOMPARE(refused.out.value("box.folder_line"), folder + '.');
    QCOMPARE(QTextDocumentFragment::fromHtml(refused.out.value("box.text")).toPlainText(),
             QString("Программа уже открыта для папки\n%1.").arg(folder));
    QCOMPARE(refused.out.value("box.icon").toInt(), int(QMessageBox::Information));
    QVERIFY(!refused.out.contains("visible"));
    QCOMPARE(bytes_of(dir.filePath("settings.cfg")), SETTINGS);
    QVERIFY(!QFileInfo::exists(dir.filePath("settings.cfg.bak")));

    // Another folder is another device's setup: it opens beside the first.
    QProcess beside;
    start(beside, other, false);
    const ProgramRun opened = finish_program(beside);
    QCOMPARE(opened.out.value("visible"), QStringLiteral("1"));
    QCOMPARE(opened.exit_code, 0);
    QVERIFY(bytes_of(other.filePath("settings.cfg")).contains("time12="));

    first.kill();
    QVERIFY(first.waitForFinished());
}

// The holder closes and removes its lock file just after the next instance
// opened it: a lock on that removed file would keep no third one out.
void TestFolderLock::lock_file_removed_before_its_lock_is_not_taken()
{
    QTemporaryDir dir;
    const QString name = dir.filePath("settings.cfg.lock");
    auto holder = std::make_unique<FileLock>(name);
    QCOMPARE(holder->take(), FileLock::Taken);
    before_next_flock = [&holder] { holder.reset(); };
    FileLock next(name);
    QCOMPARE(next.take(), FileLock::Taken);
    QVERIFY(!holder);
    FileLock third(name);
    QCOMPARE(third.take(), FileLock::Busy);
}

// Something keeps removing the name between our open and our lock: that is
// another instance at work, and the folder must not open unlocked.
void TestFolderLock::lock_file_removed_under_every_attempt_is_busy()
{
    QTemporaryDir dir;
    const QString name = dir.filePath("settings.cfg.lock");
    before_every_flock = [&name] { QFile::remove(name); };
    FileLock lock(name);
    const FileLock::Result taken = lock.take();
    before_every_flock = nullptr;
    QCOMPARE(taken, FileLock::Busy);
}

void TestFolderLock::lock_of_a_killed_program_is_taken_over_data()
{
    QTest::addColumn<bool>("reused_id");
    QTest::newRow("killed") << false;
    // wine hands a killed program's process id to the next one: a lock file
    // naming a process that runs, of this very program, but holds no lock.
    QTest::newRow("its process id reused") << true;
}

void TestFolderLock::lock_of_a_killed_program_is_taken_over()
{
    QFETCH(bool, reused_id);
    QTemporaryDir dir;
    put_settings(dir);
    const QString lock_file = dir.filePath("settings.cfg.lock");
    if (reused_id) {
        QFile left(lock_file);
        QVERIFY(left.open(QIODevice::WriteOnly));
        left.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n'
                   + QCoreApplication::applicationName().toUtf8() + '\n'
                   + QSysInfo::machineHostName().toUtf8() + '\n');
    } else {
        QProcess killed;
        start(killed, dir, true);
        QVERIFY(window_up(killed));
        killed.kill(); // SIGKILL: the lock file stays behind
        QVERIFY(killed.waitForFinished());
    }
    QVERIFY(QFileInfo::exists(lock_file));

    QProcess next;
    start(next, dir, false);
    const ProgramRun run = finish_program(next);
    QCOMPARE(run.out.value("visible"), QStringLiteral("1"));
    QCOMPARE(run.exit_code, 0);
    QVERIFY(bytes_of(dir.filePath("settings.cfg")).contains("time12="));
    QVERIFY(!QFileInfo::exists(lock_file));
}

void TestFolderLock::what_holds_the_lock_name_is_told_data()
{
    QTest::addColumn<bool>("folder"); // else a lock file nobody may read
    QTest::addColumn<QString>("says");
    QTest::newRow("a folder named settings.cfg.lock")
        << true
        << "В папке %1 вместо файла settings.cfg.lock лежит папка с этим именем. "
           "Удалите или переименуйте её.";
    QTest::newRow("an unreadable settings.cfg.lock")
        << false
        << "Файл settings.cfg.lock в папке %1 не удаётся прочитать: нет прав доступа. "
           "Если программа для этой папки не открыта, удалите этот файл.";
}

// Not "already open" for ever: the box says what is in the way.
void TestFolderLock::what_holds_the_lock_name_is_told()
{
    QFETCH(bool, folder);
    QFETCH(QString, says);
    QTemporaryDir dir;
    put_settings(dir);
    const QString lock = dir.filePath("settings.cfg.lock");
    if (folder) {
        QVERIFY(QDir().mkdir(lock));
    } else {
        if (geteuid() == 0)
            QSKIP("root reads files whatever their mode");
        QFile f(lock);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("12345\nvellomin\nhost\n");
        f.close();
        QVERIFY(f.setPermissions(QFileDevice::WriteOwner));
    }
    QProcess child;
    start(child, dir, false);
    const ProgramRun run = finish_program(child);
    QVERIFY(run.exit_code > 0);
    QCOMPARE(run.out.value("box.text"), says.arg(QDir::toNativeSeparators(dir.path())));
    QCOMPARE(run.out.value("box.icon").toInt(), int(QMessageBox::Warning));
    QVERIFY(!run.out.contains("visible"));
    QCOMPARE(bytes_of(dir.filePath("settings.cfg")), SETTINGS);
    QFile::setPermissions(lock, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

VELLOMIN_TEST_MAIN_WITH_CHILD(TestFolderLock)

#include "tst_folder_lock.moc"
