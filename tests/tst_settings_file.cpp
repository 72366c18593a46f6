// Saving settings.cfg when the disk is full, when the file or its folder
// has gone, and closing the window after such a save failed. The test runs
// with enospc_shim preloaded, which fills the disk on request.

#include "clock.h"
#include "fake_hid.h"
#include "schedule_window.h"
#include "settings_file.h"
#include "settings_read.h"
#include "startup_boxes.h"
#include "support.h"
#include "widget.h"
#include "widget_state.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QSettings>
#include <QStorageInfo>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCodec>

#include <dlfcn.h>
#include <unistd.h>

class TestSettingsFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void full_disk_keeps_the_old_file_data();
    void full_disk_keeps_the_old_file();
    void faults_after_the_write_keep_the_old_file_data();
    void faults_after_the_write_keep_the_old_file();
    void saves_what_the_toolkit_writes_data();
    void saves_what_the_toolkit_writes();
    void hand_edited_names_are_read_whole_data();
    void hand_edited_names_are_read_whole();
    void long_names_stay_whole_until_edited();
    void nothing_is_written_outside_the_settings_folder();
    void same_size_saves_are_read_again_on_coarse_clocks();
    void full_tmpfs_keeps_the_old_file_data();
    void full_tmpfs_keeps_the_old_file();
    void backup_holds_the_previous_generation();
    void read_only_backup_is_replaced();
    void copy_of_an_unreadable_file_stays_for_the_run();
    void file_broken_while_running_keeps_its_copy();
    void short_read_of_the_old_file_saves_nothing();
    void keys_the_program_does_not_write_survive();
    void vanished_file_or_folder_is_not_made_again_data();
    void vanished_file_or_folder_is_not_made_again();
    void close_after_a_failed_save_data();
    void close_after_a_failed_save();

private:
    void connect_device();
    QList<SeenBox> save_all();
    QByteArray save_once(); // the bytes a save of the schedule writes
    template<class T> T *child(const char *name) { return w->findChild<T *>(name); }
    QScopedPointer<Widget> w;
    QString folder; // the working folder, as the program's settings know it
    // Absolute, so it still names the original place after the working folder is renamed or
    // deleted. It is also the path the failure box is expected to show.
    QString path;
};

// 71 bytes of plain ASCII, so its size is the exact room a copied backup needs. The name differs
// from the one init types, which makes a new file easy to tell from this one, and h_offset shows
// whether later sections survive a save.
static const QByteArray OLD = "[General]\nNUM_BOX=2\nNUM_BOX_CALL=3\n"
                              "[names]\nname1=Old\n[view]\nh_offset=7\n";
// The first placeholder takes the absolute path of the settings file, the second the reason
// expected in that case.
static const QString FAILED = QStringLiteral("Ошибка записи настроек\n%1: %2");

// These switches come from the preloaded library and stay null without it. A test has to check a
// pointer and skip before calling through it.
static void (*enospc_after)(long) = nullptr;
static void (*lie_after)(long) = nullptr;
static void (*fail_renames)(int) = nullptr;
static void (*coarse_times)(int) = nullptr;
static void (*no_hard_links)(int) = nullptr;
static void (*fail_folder_syncs)(int) = nullptr;
static void (*cut_next_read)(long) = nullptr;

// Ahead of now, so that no transfer moves them on and every save of the
// schedule writes the same bytes.
static void fixed_times()
{
    // One hour ahead plus one second per call, so the times also differ from each other and a
    // mix-up of two calls would change the saved bytes.
    for (int i = 0; i < NUM_CALLS; ++i)
        u_time[i] = quint32(QDateTime::currentSecsSinceEpoch() + 3600 + i);
}

void TestSettingsFile::initTestCase()
{
    // RTLD_DEFAULT searches the libraries already loaded into the process, preloaded ones
    // included, and dlsym gives null when the name is not there. That is why these lookups need no
    // check of their own.
    enospc_after = reinterpret_cast<void (*)(long)>(dlsym(RTLD_DEFAULT, "enospc_after"));
    lie_after = reinterpret_cast<void (*)(long)>(dlsym(RTLD_DEFAULT, "lie_after"));
    fail_renames = reinterpret_cast<void (*)(int)>(dlsym(RTLD_DEFAULT, "fail_renames"));
    coarse_times = reinterpret_cast<void (*)(int)>(dlsym(RTLD_DEFAULT, "coarse_times"));
    no_hard_links = reinterpret_cast<void (*)(int)>(dlsym(RTLD_DEFAULT, "no_hard_links"));
    fail_folder_syncs = reinterpret_cast<void (*)(int)>(dlsym(RTLD_DEFAULT, "fail_folder_syncs"));
    cut_next_read = reinterpret_cast<void (*)(long)>(dlsym(RTLD_DEFAULT, "cut_next_read"));
    // Taken once, before any case moves, deletes or mounts over the working folder. Everything
    // later returns to this path.
    folder = QDir::currentPath();
    path = QDir(folder).absoluteFilePath("settings.cfg");
}

void TestSettingsFile::init()
{
    // The removal below uses bare file names, which resolve against the working folder, so this
    // has to come first.
    QDir::setCurrent(folder);
    for (const QString &name : QDir(folder).entryList(QDir::Files))
        QFile::remove(name);
    // Must precede the Widget: it takes its names from the file while being built.
    write_settings(OLD);
    fake_hid::reset();
    // Each write keeps when it was made: two saves of one case, the same second.
    const QDateTime now = QDateTime::currentDateTime();
    // The moment is captured by value, so every call of the clock gives the same answer until
    // cleanup sets an empty one.
    set_clock([now] { return now; });
    w.reset(new Widget);
    QVERIFY(show_active(w.data()));
    connect_device();
    fixed_times();
    auto *name = child<QLineEdit>("lineEdit1");
    name->setFocus();
    // With the old text selected, typing replaces "Old" instead of adding to it. Typing, unlike
    // setText, also counts as the user's edit.
    name->selectAll();
    type_text(name, QString::fromUtf8("Аспирин"));
}

void TestSettingsFile::cleanup()
{
    w.reset();
    set_clock({});
    // A global of the program that outlives the Widget. Left set by one case, it would make the
    // saves of the next case leave their backup alone.
    broken_copy_in_backup = false;
    // One pointer stands for all seven, since they come from the same library. Here -1 lifts a
    // byte limit and 0 turns a switch off; a case that failed halfway may not have done either.
    if (enospc_after) {
        enospc_after(-1);
        fail_renames(0);
        coarse_times(0);
        no_hard_links(0);
        fail_folder_syncs(0);
        cut_next_read(-1);
    }
    qunsetenv("TMPDIR");
    // A case may leave the process in a folder that was deleted or renamed. Entering the path
    // again leads to the folder that stands there now.
    QDir::setCurrent(folder);
}

void TestSettingsFile::connect_device()
{
    QCOMPARE(connect_fake_device(w.data()).text, QStringLiteral("Устройство подключено"));
}

// Save all, with every box it shows answered "Ok".
QList<SeenBox> TestSettingsFile::save_all()
{
    // Two answers are queued because a failed save shows a second box after the first. A save that
    // works uses one answer, so callers compare the number of boxes to tell the two apart.
    BoxAnswerer answerer;
    answerer.then(BoxAnswerer::click("Ok")).then(BoxAnswerer::click("Ok"));
    QTest::mouseClick(child<QWidget>("SaveButton"), Qt::LeftButton);
    return answerer.boxes;
}

// Performs a real save to learn the new bytes, then puts the old file back and drops the backup,
// so that the next save starts from the same files. If the save did not show exactly one box the
// result is empty, and the caller's comparisons with it fail.
QByteArray TestSettingsFile::save_once()
{
    const QList<SeenBox> boxes = save_all();
    const QByteArray saved = read_settings();
    write_settings(OLD);
    QFile::remove("settings.cfg.bak");
    return boxes.size() == 1 ? saved : QByteArray();
}

void TestSettingsFile::full_disk_keeps_the_old_file_data()
{
    // Room for old_files times the old file and new_halves times half the
    // new one, plus extra bytes. The backup is a second name of the old
    // file where the file system has them, else a copy (FAT); then the new
    // file is written once.
    QTest::addColumn<bool>("links");
    // The room is old_files * 71 + new_halves * size / 2 + extra, in bytes. Multiplying before
    // halving keeps two halves equal to the whole size even when it is odd.
    QTest::addColumn<int>("old_files");
    QTest::addColumn<int>("new_halves");
    QTest::addColumn<int>("extra");
    QTest::addColumn<bool>("backup_made");
    QTest::addColumn<QString>("reason");
    const QString full = "на диске нет места";
    // A second name for the old file takes no data bytes, so the backup is expected even with no
    // room at all.
    QTest::newRow("no room at all") << true << 0 << 0 << 0 << true << full;
    // Where Qt's buffered write says nothing and puts the short file in place.
    QTest::newRow("room for half the new file") << true << 0 << 1 << 0 << true << full;
    // Two halves less ten bytes: for a new file of 400 bytes the limit is 390, and only the tail
    // is missing.
    QTest::newRow("room for all but the new file's last bytes")
        << true << 0 << 2 << -10 << true << full;
    // With the copy refused the save must stop before touching settings.cfg, and the reason names
    // the backup instead of the file itself.
    QTest::newRow("no room at all, the backup copied")
        << false << 0 << 0 << 0 << false
        << "копию settings.cfg.bak сохранить не удалось: на диске нет места";
    // The 71 bytes go to the copy and nothing is left for the new file, so the backup exists while
    // the save still fails.
    QTest::newRow("room for the backup only, copied") << false << 1 << 0 << 0 << true << full;
    QTest::newRow("room for the copied backup and half the new file")
        << false << 1 << 1 << 0 << true << full;
}

void TestSettingsFile::full_disk_keeps_the_old_file()
{
    QFETCH(bool, links);
    QFETCH(int, old_files);
    QFETCH(int, new_halves);
    QFETCH(int, extra);
    QFETCH(bool, backup_made);
    QFETCH(QString, reason);
    if (!enospc_after)
        QSKIP("enospc_shim is not preloaded (CTest preloads it)");
    const QByteArray saved = save_once();
    QVERIFY(saved.contains("name1=\\x410"));

    // Both switches are set after save_once, which needs a working disk to produce the reference
    // bytes.
    no_hard_links(!links);
    enospc_after(old_files * OLD.size() + new_halves * saved.size() / 2 + extra);
    const QList<SeenBox> boxes = save_all();
    enospc_after(-1);
    QCOMPARE(boxes.size(), 2);
    // The first box reports success even here: the transfer to the device worked, and only the
    // settings file failed.
    QCOMPARE(boxes[0].text, QStringLiteral("Данные сохранены"));
    QCOMPARE(boxes[1].text, FAILED.arg(path, reason));
    QCOMPARE(boxes[1].icon, QMessageBox::Warning);
    QCOMPARE(read_settings(), OLD);
    QCOMPARE(bytes_of("settings.cfg.bak"), backup_made ? OLD : QByteArray("(missing)"));
    // The listing includes hidden files, so a half-written temporary file left behind would show
    // up as an extra name.
    QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden),
             backup_made ? QStringList({"settings.cfg", "settings.cfg.bak"})
                         : QStringList({"settings.cfg"}));

    // Nothing in the window was lost: with room again, the same save works.
    QCOMPARE(save_all().size(), 1);
    QCOMPARE(read_settings(), saved);
    QCOMPARE(bytes_of("settings.cfg.bak"), OLD);
}

void TestSettingsFile::faults_after_the_write_keep_the_old_file_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    // The write is taken whole and only half of it kept: the file read
    // back is not what was meant.
    QTest::newRow("the disk keeps half of what it takes")
        << "lie"
        << "файл записался не полностью (возможно, на диске нет места)";
    QTest::newRow("the new file cannot replace the old one") << "rename"
                                                             << "ошибка чтения или записи на диске";
    // Until the folder is synced, a power cut can bring the old file back.
    QTest::newRow("the folder cannot be synced") << "folder sync"
                                                 << "ошибка чтения или записи на диске";
}

void TestSettingsFile::faults_after_the_write_keep_the_old_file()
{
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    if (!enospc_after)
        QSKIP("enospc_shim is not preloaded (CTest preloads it)");
    const QByteArray saved = save_once();
    // The limit is the old file's 71 bytes plus half the new file. The new file comes out short
    // whether or not the backup uses up bytes of its own, as long as the new file is more than
    // twice the size of the old one.
    if (fault == "lie")
        lie_after(OLD.size() + saved.size() / 2);
    else if (fault == "rename")
        fail_renames(1);
    else
        fail_folder_syncs(1);
    const QList<SeenBox> boxes = save_all();
    enospc_after(-1);
    fail_renames(0);
    fail_folder_syncs(0);
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[1].text, FAILED.arg(path, reason));
    // Holds for the folder sync row too: a save reported as failed must leave the old bytes under
    // the real name, however far it got.
    QCOMPARE(read_settings(), OLD);
    QCOMPARE(bytes_of("settings.cfg.bak"), OLD);
    QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden),
             QStringList({"settings.cfg", "settings.cfg.bak"}));
    QCOMPARE(save_all().size(), 1);
    QCOMPARE(read_settings(), saved);
}

void TestSettingsFile::saves_what_the_toolkit_writes_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Cyrillic") << QString::fromUtf8("Аспирин");
    QTest::newRow("a comma") << "Aspirin, 500 mg";
    QTest::newRow("a semicolon and an equals sign") << "x;y=z";
    QTest::newRow("a semicolon alone") << QString::fromUtf8("Анальгин; 2");
    QTest::newRow("spaces at the ends") << " lead and trail ";
    // The INI writer doubles a leading at sign, because a single one introduces typed values such
    // as @Invalid().
    QTest::newRow("an at sign first") << "@home";
    QTest::newRow("quotes and backslashes") << "say \"hi\" \\ there";
    QTest::newRow("control characters") << QString("tab\there\nline\x01end");
    // A \x escape swallows every hex digit that follows it. Ж is \x416, so a plain 1 after it
    // would read as \x4161; the 1 and the a have to be escaped as well, while the g can stay as it
    // is.
    QTest::newRow("a hex digit after an escape") << QString::fromUtf8("Ж1ЖaЖg");
    // U+1F48A takes two UTF-16 units, D83D and DC8A, and the writer escapes each unit separately.
    QTest::newRow("beyond the first plane") << QString::fromUtf8("пилюля \xF0\x9F\x92\x8A");
    QTest::newRow("empty") << QString();
}

// Byte for byte what the toolkit's INI writer writes for the same keys,
// and read back as the same text, by the program and by the toolkit.
void TestSettingsFile::saves_what_the_toolkit_writes()
{
    QFETCH(QString, name);
    auto *field = child<QLineEdit>("lineEdit1");
    // Set directly in the field and in the program's copy, since keystrokes could not enter a tab
    // or a line break as text.
    field->setText(name);
    drug_name[0] = name;
    QCOMPARE(save_all().size(), 1);
    const QByteArray saved = read_settings();

    QTemporaryDir dir;
    // The reference file lives in its own temporary folder, so it cannot disturb the settings
    // folder or be mistaken for a leftover there.
    QSettings qt(dir.filePath("qt.cfg"), QSettings::IniFormat);
    qt.setValue("NUM_BOX", "2");
    qt.setValue("NUM_BOX_CALL", "3");
    qt.setValue("view/h_offset", "7");
    qt.setValue("names/name1", name);
    qt.setValue("names/name2", drug_name[1]);
    for (int i = 0; i < NUM_CALLS; ++i) {
        // A call without a time is stored as 0, whatever u_time still holds for it.
        qt.setValue(QString("times/time%1").arg(i + 1), time_set[i] ? u_time[i] : 0u);
        // Converted to int because QSettings writes a bool as true or false, not as 1 or 0.
        qt.setValue(QString("used/use%1").arg(i + 1), int(is_used[i]));
    }
    // What the write left on the device, under keys of their own.
    QStringList words;
    for (quint32 word : device_words)
        words << QString::number(word);
    qt.setValue("device/words", words.join(' '));
    qt.setValue("device/written", device_written);
    qt.setValue("device/offset", device_offset);
    // QSettings holds changes in memory; without the sync the file might not exist yet when its
    // bytes are read.
    qt.sync();
    QCOMPARE(saved, bytes_of(dir.filePath("qt.cfg")));
    QScopedPointer<QSettings> ours(open_settings(path));
    QCOMPARE(ours->value("names/name1").toString(), name);
    QCOMPARE(QSettings(path, QSettings::IniFormat).value("names/name1").toString(), name);
}

void TestSettingsFile::hand_edited_names_are_read_whole_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("name");
    const QByteArray counts = "[General]\nNUM_BOX=2\nNUM_BOX_CALL=3\n";
    const QString aspirin = QString::fromUtf8("Аспирин, 500 мг");
    const QByteArray names = "[names]\nname1=";
    const QByteArray utf8 = counts + names + aspirin.toUtf8() + "\n";
    QTest::newRow("UTF-8") << utf8 << aspirin;
    QTest::newRow("UTF-8 with a byte order mark") << "\xEF\xBB\xBF" + utf8 << aspirin;
    // Here the mark stands directly before [names]. If it were taken as part of the header, the
    // section would not be recognised and the name would be lost.
    QTest::newRow("a byte order mark before a section")
        << QByteArray("\xEF\xBB\xBF") + names + aspirin.toUtf8() + "\n" + counts << aspirin;
    // In this encoding the first letter is the byte C0, which never occurs in valid UTF-8, so the
    // two encodings can be told apart by content.
    QTest::newRow("Windows-1251") << counts + names
            + QTextCodec::codecForName("Windows-1251")->fromUnicode(aspirin)
            + "\n" << aspirin;
    const QString text = QString::fromUtf8(utf8);
    // utf16() yields units in the machine's own byte order, so the row matches its FF FE mark on
    // little-endian machines. Each unit is two bytes, hence the doubled size.
    QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFE")
            + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2)
                               << aspirin;
    QTest::newRow("UTF-16 BE")
        << QTextCodec::codecForName("UTF-16BE")->fromUnicode(QChar(0xFEFF) + text) << aspirin;
    QTest::newRow("escapes, as the program writes") << counts
            + "[names]\nname1=\"\\x410\\x441\\x43f\\x438\\x440\\x438\\x43d, 500 "
              "\\x43c\\x433\"\n" << aspirin;
    QTest::newRow("commas without quotes") << counts + "[names]\nname1=Aspirin,  500 mg , x\n"
                                           << "Aspirin,  500 mg , x";
    // An unquoted semicolon starts a comment, and the space before it goes too. The comma earlier
    // in the line stays part of the name.
    QTest::newRow("a comment after the name") << counts + "[names]\nname1=Aspirin, 5 mg ; note\n"
                                              << "Aspirin, 5 mg";
    QTest::newRow("quotes, then a comma") << counts + "[names]\nname1=Capsules \"Forte\", 500\n"
                                          << "Capsules Forte, 500";
    // The space between the closing quote and b is dropped, but the two at the end of the line are
    // kept.
    QTest::newRow("spaces after a quoted part kept") << counts + "[names]\nname1=\"a\" b  \n"
                                                     << "ab  ";
    // The second name follows on purpose: a quote that ran on past the line end would swallow it
    // into the first.
    QTest::newRow("a quote left open ends with its line")
        << counts + "[names]\nname1=Capsules \"Forte, 500\nname2=x\n"
        << "Capsules Forte, 500";
}

// As typed in an editor; the next save keeps the name as read.
void TestSettingsFile::hand_edited_names_are_read_whole()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, name);
    write_settings(file);
    // The Widget from init read the old file, so a new one is built now that the hand-edited file
    // is in place.
    w.reset(new Widget);
    QCOMPARE(drug_name[0], name);
    QCOMPARE(child<QLineEdit>("lineEdit1")->text(), name);
    connect_device();
    QCOMPARE(save_all().size(), 1);
    const QByteArray saved = read_settings();
    for (const char c : saved)
        QVERIFY2(uchar(c) < 0x80, saved.constData()); // written with escapes
    // Checks that the counts come first and whole, even for the row where the byte order mark and
    // [names] stood before them.
    QVERIFY2(saved.startsWith("[General]\nNUM_BOX=2\nNUM_BOX_CALL=3\n"), saved.constData());
    QScopedPointer<QSettings> again(open_settings(path));
    QCOMPARE(again->value("names/name1").toString(), name);
    QCOMPARE(again->value("NUM_BOX").toString(), QStringLiteral("2"));
}

// The field holds 255 characters; a longer name from the file is shown cut
// there, and saved, shown and printed whole until the user changes it.
void TestSettingsFile::long_names_stay_whole_until_edited()
{
    // Eight characters forty times, less the trailing space, is 319. Cutting at 255 falls right
    // after a whole word (31 * 8 + 7), so the visible part does not end in a space that trimming
    // could confuse.
    const QString name = QString::fromUtf8("Аспирин ").repeated(40).trimmed();
    write_settings("[General]\nNUM_BOX=2\nNUM_BOX_CALL=3\n[names]\nname1=" + name.toUtf8() + "\n");
    w.reset(new Widget);
    QVERIFY(show_active(w.data()));
    connect_device();
    auto *field = child<QLineEdit>("lineEdit1");
    QCOMPARE(field->text(), name.left(255));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_End);
    // The keystroke is refused because the field is at its limit. Neither it nor the Return after
    // it may count as an edit, or the hidden 64 characters would be lost.
    QTest::keyClicks(field, "x"); // the field is full
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(field->text(), name.left(255));
    w->findChild<QAction *>("overview_action")->trigger(); // Расписание… in the menu
    const auto *table = w->findChild<ScheduleWindow *>()->findChild<QTableView *>("table");
    QCOMPARE(table->model()->index(0, 1).data().toString(), name);
    QCOMPARE(save_all().size(), 1);
    QCOMPARE(settings_map(read_settings()).value("names/name1").toString(), name);

    field->setFocus();
    // The first real change. The text in the field now becomes the name, 255 - 1 = 254 characters,
    // and the hidden tail is gone for good.
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(save_all().size(), 1);
    QCOMPARE(settings_map(read_settings()).value("names/name1").toString(), name.left(254));
}

// The system's temp folder may be full or read-only while the settings
// folder has room.
void TestSettingsFile::nothing_is_written_outside_the_settings_folder()
{
    // Points at a folder that does not exist, so a save that tried to put a temporary file there
    // would fail.
    qputenv("TMPDIR", QFile::encodeName(folder + "/no such folder"));
    QCOMPARE(save_all().size(), 1);
    QVERIFY(read_settings().contains("name1=\\x410"));
    QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList({"settings.cfg", "settings.cfg.bak"}));
}

// On FAT, time stamps step by two seconds: two saves of one size within
// them look alike, and the settings would answer from the first.
void TestSettingsFile::same_size_saves_are_read_again_on_coarse_clocks()
{
    if (!coarse_times)
        QSKIP("enospc_shim is not preloaded (CTest preloads it)");
    auto *field = child<QLineEdit>("lineEdit1");
    auto read_all = [this] {
        // Six zero words are the fake device's reply to the read; without a scripted reply there
        // would be nothing to receive.
        fake_hid::script().words = {0, 0, 0, 0, 0, 0};
        return press(w.data(), "Btn_ReadAll").text;
    };
    coarse_times(1);
    // Both saves, and the read between them, well inside one two-second step.
    while (QDateTime::currentMSecsSinceEpoch() % 2000 > 200)
        QTest::qWait(20);
    field->setText("First");
    QCOMPARE(save_all().size(), 1);
    QCOMPARE(read_all(), QStringLiteral("Данные получены"));
    QCOMPARE(drug_name[0], QStringLiteral("First"));
    // As long as "First", so the file size stays the same. With equal size and equal time stamp,
    // only reading the file again can reveal the new name.
    field->setText("Later");
    QCOMPARE(save_all().size(), 1);
    QVERIFY(read_settings().contains("name1=Later"));
    QCOMPARE(read_all(), QStringLiteral("Данные получены"));
    QCOMPARE(drug_name[0], QStringLiteral("Later"));
}

void TestSettingsFile::full_tmpfs_keeps_the_old_file_data()
{
    QTest::addColumn<bool>("links");
    QTest::addColumn<int>("free_pages");
    QTest::addColumn<bool>("backup_made");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no page free") << true << 0 << true << "на диске нет места";
    QTest::newRow("no page free, the backup copied")
        << false << 0 << false << "копию settings.cfg.bak сохранить не удалось: на диске нет места";
    // A single 4096-byte page holds the 71-byte copy, and the new file then finds none left.
    QTest::newRow("one page free, for the copied backup")
        << false << 1 << true << "на диске нет места";
}

// The same on a real file system, filled up to the page.
void TestSettingsFile::full_tmpfs_keeps_the_old_file()
{
    QFETCH(bool, links);
    QFETCH(int, free_pages);
    QFETCH(bool, backup_made);
    QFETCH(QString, reason);
    if (geteuid() != 0)
        QSKIP("mounting a tmpfs needs root");
    w.reset();
    // Mounted over the working folder, where the program's settings point.
    if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=256k", "tmpfs", folder}) != 0)
        QSKIP("cannot mount a tmpfs here");
    // A failed check or a skip returns from the test at once, so unmounting is left to a
    // destructor, which runs on every way out.
    struct Unmount
    {
        QString at;
        ~Unmount()
        {
            // A file system cannot be unmounted while it is the working folder of a process, so
            // the test steps out first. Afterwards the same path leads to the original folder
            // again.
            QDir::setCurrent("/");
            QProcess::execute("umount", {at});
            QDir::setCurrent(at);
        }
    } unmount {folder};
    // Until this call the process still stands in the folder hidden under the mount, and relative
    // names would go there.
    QDir::setCurrent(folder);
    write_settings(OLD);
    w.reset(new Widget);
    connect_device();
    fixed_times();
    child<QLineEdit>("lineEdit1")->setText(QString::fromUtf8("Аспирин"));
    const QByteArray saved = save_once();
    QVERIFY(saved.contains("name1=\\x410"));

    QFile filler("filler");
    QVERIFY(filler.open(QIODevice::WriteOnly));
    // All the free bytes except the pages the row wants to keep. The comparison after the write
    // confirms that the file system counts them the same way.
    const qint64 fill = QStorageInfo(folder).bytesAvailable() - free_pages * 4096;
    QCOMPARE(filler.write(QByteArray(int(fill), 'f')), fill);
    QVERIFY(filler.flush());
    filler.close();
    QCOMPARE(QStorageInfo(folder).bytesAvailable(), qint64(free_pages * 4096));

    // The rows with links can run without the shim, since tmpfs has hard links itself. Only the
    // rows that need a copied backup are skipped.
    if (no_hard_links)
        no_hard_links(!links);
    else if (!links)
        QSKIP("enospc_shim is not preloaded (CTest preloads it)");
    const QList<SeenBox> boxes = save_all();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[1].text, FAILED.arg(path, reason));
    QCOMPARE(read_settings(), OLD);
    QCOMPARE(bytes_of("settings.cfg.bak"), backup_made ? OLD : QByteArray("(missing)"));

    QVERIFY(filler.remove());
    QCOMPARE(save_all().size(), 1);
    QCOMPARE(read_settings(), saved);
    // Destroyed here, while the mounted folder it worked in is still in place; the unmounting
    // follows when the function returns.
    w.reset();
}

void TestSettingsFile::backup_holds_the_previous_generation()
{
    QCOMPARE(save_all().size(), 1);
    const QByteArray first = read_settings();
    QVERIFY(first.contains("name1=\\x410"));
    QCOMPARE(bytes_of("settings.cfg.bak"), OLD);

    child<QLineEdit>("lineEdit1")->setText("Second");
    QCOMPARE(save_all().size(), 1);
    QVERIFY(read_settings().contains("name1=Second"));
    QCOMPARE(bytes_of("settings.cfg.bak"), first);

    // Read all takes the names from the file as just saved.
    drug_name[0] = "typed, not saved";
    fake_hid::script().words = {0, 0, 0, 0, 0, 0};
    QCOMPARE(press(w.data(), "Btn_ReadAll").text, QStringLiteral("Данные получены"));
    QCOMPARE(drug_name[0], QStringLiteral("Second"));
}

// A backup the user made read-only is replaced, not written into.
void TestSettingsFile::read_only_backup_is_replaced()
{
    // Root ignores permission bits, so the read-only mode set below would prove nothing.
    if (geteuid() == 0)
        QSKIP("root writes files whatever their mode");
    QFile backup("settings.cfg.bak");
    QVERIFY(backup.open(QIODevice::WriteOnly));
    QCOMPARE(backup.write("older"), qint64(5));
    backup.close();
    QVERIFY(backup.setPermissions(QFileDevice::ReadOwner));
    QCOMPARE(save_all().size(), 1);
    QVERIFY(read_settings().contains("name1=\\x410"));
    QCOMPARE(bytes_of("settings.cfg.bak"), OLD);
}

// The start-up keeps a file it could not read whole as the backup; every
// save of that run leaves the copy alone.
void TestSettingsFile::copy_of_an_unreadable_file_stays_for_the_run()
{
    // The [names header lacks its closing bracket, so the file cannot be read whole and name1
    // would be lost without a copy.
    const QByteArray broken = "[General]\nNUM_BOX=2\nNUM_BOX_CALL=3\n[names\nname1=lost\n";
    write_settings(broken);
    {
        QScopedPointer<QSettings> settings(open_settings(path));
        BoxAnswerer answerer;
        answerer.then(BoxAnswerer::click("Ok"));
        QVERIFY(settings_usable(*settings));
        QCOMPARE(answerer.boxes.size(), 1);
    }
    w.reset(new Widget);
    connect_device();
    fixed_times();
    child<QLineEdit>("lineEdit1")->setText(QString::fromUtf8("Аспирин"));
    QCOMPARE(save_all().size(), 1);
    // The second save is the telling one: ordinary rotation would now replace the broken copy with
    // the result of the first.
    QCOMPARE(save_all().size(), 1);
    QVERIFY(read_settings().contains("name1=\\x410"));
    QCOMPARE(bytes_of("settings.cfg.bak"), broken);
}

// Broken by hand while the program runs: the copy outlives the next save.
void TestSettingsFile::file_broken_while_running_keeps_its_copy()
{
    const QByteArray broken = OLD + "[names\nname2=lost\n";
    write_settings(broken);
    QCOMPARE(save_all().size(), 1);
    QCOMPARE(save_all().size(), 1);
    QCOMPARE(bytes_of("settings.cfg.bak"), broken);
}

// A read that ends early would rebuild the file from its first part, and
// the lines after the cut would be gone.
void TestSettingsFile::short_read_of_the_old_file_saves_nothing()
{
    if (!cut_next_read)
        QSKIP("enospc_shim is not preloaded (CTest preloads it)");
    // Cuts after 53 of the 71 bytes, exactly at a line end. What remains is a well-formed file, so
    // nothing in its contents gives the loss away.
    cut_next_read(OLD.indexOf("[view]"));
    const QList<SeenBox> boxes = save_all();
    cut_next_read(-1);
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[1].text, FAILED.arg(path, "файл не читается"));
    QCOMPARE(read_settings(), OLD);
    QCOMPARE(save_all().size(), 1);
    QVERIFY(read_settings().contains("h_offset=7"));
}

// Whatever type Qt reads a key as, the check of the written file must
// find it again, or no save would ever succeed on such a file.
void TestSettingsFile::keys_the_program_does_not_write_survive()
{
    // Covers lists, typed values, quoting, and escapes in keys and values. [%General] is how the
    // toolkit writes a group that is itself called General, apart from the unnamed top section.
    const QByteArray other = "[other]\nlist=a, b, c\none=@Invalid()\nbytes=@ByteArray(x\\0y)\n"
                             "rect=@Rect(1 2 3 4)\nquoted=\"x;y\"\nspaced%20key=1\n"
                             "cyrillic=\\x43f\n[%General]\nkey=v\n";
    write_settings(OLD + other);
    QCOMPARE(save_all().size(), 1);
    const QByteArray saved = read_settings();
    for (const char *kept :
         {"list=a, b, c", "one=@Invalid()", "bytes=@ByteArray(x\\0y)", "rect=@Rect(1 2 3 4)",
          "quoted=\"x;y\"", "spaced%20key=1", "cyrillic=\\x43f", "[%General]\nkey=v", "h_offset=7"})
        QVERIFY2(saved.contains(kept), saved.constData());
}

void TestSettingsFile::vanished_file_or_folder_is_not_made_again_data()
{
    QTest::addColumn<bool>("whole_folder");
    QTest::addColumn<bool>("moved");
    QTest::newRow("file deleted") << false << false;
    QTest::newRow("file renamed") << false << true;
    QTest::newRow("folder deleted") << true << false;
    QTest::newRow("folder renamed, as a stick pulled") << true << true;
}

void TestSettingsFile::vanished_file_or_folder_is_not_made_again()
{
    QFETCH(bool, whole_folder);
    QFETCH(bool, moved);
    const QString gone = whole_folder ? folder : path;
    // For a folder this lies beside the working folder, where init does not clean up, so PutBack
    // removes it. For a file it lies inside, and the next init deletes it.
    const QString elsewhere = gone + ".moved";
    // However the case ends, the next cases and runs find their folder.
    struct PutBack
    {
        QString folder, elsewhere;
        ~PutBack()
        {
            // Makes the folder again if the case took it away, before cleanup tries to enter it;
            // it changes nothing when the folder is still there.
            QDir().mkpath(folder);
            if (!elsewhere.isEmpty())
                QDir(elsewhere).removeRecursively();
        }
    } put_back {folder, whole_folder ? elsewhere : QString()};
    // A leftover from an interrupted run would block the rename, which does not overwrite an
    // existing target.
    QDir(elsewhere).removeRecursively();
    if (moved)
        QVERIFY(QFile::rename(gone, elsewhere));
    else if (whole_folder)
        QVERIFY(QDir(folder).removeRecursively()); // the program still runs in it
    else
        QVERIFY(QFile::remove(path));

    const QList<SeenBox> boxes = save_all();
    QCOMPARE(boxes.size(), 2);
    // A missing folder gets its own reason, though the file is gone in that case too.
    const QString reason = whole_folder ? QString("папки %1 больше нет").arg(folder)
                                        : QString("файл удалён или перемещён");
    QCOMPARE(boxes[1].text, FAILED.arg(path, reason));
    QVERIFY(!QFileInfo::exists(gone));
    // The process's working folder follows a renamed folder, so a relative name would still reach
    // the moved file. Its old bytes show that the save did not write there.
    if (moved)
        QCOMPARE(bytes_of(whole_folder ? elsewhere + "/settings.cfg" : elsewhere), OLD);
}

void TestSettingsFile::close_after_a_failed_save_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    // The number is an index into the answers array of the test. Escape and Enter must both act
    // like "Нет", so a careless key press cannot discard the settings.
    QTest::newRow("Нет") << 0 << false;
    QTest::newRow("Escape") << 1 << false;
    QTest::newRow("Enter") << 2 << false;
    QTest::newRow("Да") << 3 << true;
}

void TestSettingsFile::close_after_a_failed_save()
{
    QFETCH(int, answer);
    QFETCH(bool, closes);
    const BoxAnswerer::Answer answers[] = {BoxAnswerer::click("Нет"), BoxAnswerer::escape(),
                                           BoxAnswerer::enter(), BoxAnswerer::click("Да")};
    // Taking the file away is what makes the save fail; this needs no shim, so the case always
    // runs.
    QVERIFY(QFile::remove(path));

    BoxAnswerer answerer;
    // The boxes come in this order: the offer to save on closing, the report that the data was
    // saved, the failure of the settings file, and the question whether to close anyway.
    answerer.then(BoxAnswerer::click("Да"))
        .then(BoxAnswerer::click("Ok"))
        .then(BoxAnswerer::click("Ok"))
        .then(answers[answer]);
    // close() returns false when the window refuses to close, which ties the user's answer to the
    // result directly.
    QCOMPARE(w->close(), closes);
    QCOMPARE(answerer.boxes.size(), 4);
    QCOMPARE(answerer.boxes[2].text, FAILED.arg(path, "файл удалён или перемещён"));
    const SeenBox question = answerer.boxes[3];
    QCOMPARE(question.text,
             QStringLiteral("Настройки не сохранены. Закрыть программу без сохранения?"));
    QCOMPARE(question.icon, QMessageBox::Warning);
    QCOMPARE(question.buttons, QStringList({"Да", "Нет"}));
    QCOMPARE(box_look_faults(question, {QMessageBox::YesRole, QMessageBox::NoRole}), QString());
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(w->isVisible(), !closes);
    if (closes)
        return;

    // Everything is still in the window: with the file back, closing saves it.
    QCOMPARE(drug_name[0], QString::fromUtf8("Аспирин"));
    QCOMPARE(child<QLineEdit>("lineEdit1")->text(), QString::fromUtf8("Аспирин"));
    write_settings(OLD);
    // The same answerer goes on collecting, so these two boxes bring its count from 4 to 6. With
    // the file back, no failure and no further question may appear.
    answerer.then(BoxAnswerer::click("Да")).then(BoxAnswerer::click("Ok"));
    QVERIFY(w->close());
    QCOMPARE(answerer.boxes.size(), 6);
    const QByteArray saved = read_settings();
    QVERIFY(saved.contains("name1=\\x410"));
    // Keys count from 1 and arrays from 0, so time6 is index 5. A call without a time is expected
    // as 0.
    QVERIFY(saved.contains("time6=" + QByteArray::number(time_set[5] ? u_time[5] : 0u)));
    QCOMPARE(answerer.unexpected, 0);
}

// The moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(TestSettingsFile)
#include "tst_settings_file.moc"
