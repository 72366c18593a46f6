// Save all, Read all and closing the window: what is sent, what is saved,
// and every box the user sees on the way.

#include "fake_hid.h"
#include "support.h"
#include "widget.h"
#include "widget_state.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTimeEdit>

#include <sys/inotify.h>
#include <unistd.h>

// Drives a real Widget against a fake HID device and checks what is sent, what ends up in
// settings.cfg in the working folder and which message boxes appear. Before each test a known
// settings file, a reset fake device and a new Widget are set up, and a test that needs a link
// then connects by itself. Answers to the boxes are queued before the click or close that raises
// them, and the boxes seen are examined once that call has returned. Tests also read and set
// globals such as u_time, is_used and drug_name, which the Widget works on too.
class TestCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void save_sends_then_writes_the_file_after_the_box();
    void save_keeps_keys_and_round_trips_names();
    void save_after_a_failed_transfer_still_writes();
    void read_refreshes_the_view();
    void zero_words_keep_the_saved_times_data();
    void zero_words_keep_the_saved_times();
    void failed_read_leaves_flags_and_names();
    void close_refused_data();
    void close_refused();
    void close_confirmed_data();
    void close_confirmed();
    void unwritable_settings_are_reported();
    void save_that_works_after_a_failed_one();

private:
    void connect_device();
    // The leading :: reaches the free function, which this member's own name would otherwise hide.
    template<class T = QWidget> T *child(const char *name) { return ::child<T>(w.data(), name); }
    // reset(new Widget) builds the new window before the old one is destroyed; where the old one
    // must be gone first, a test calls reset() with no argument beforehand.
    QScopedPointer<Widget> w;
};

// Lets an Answer travel through a QVariant, which the data table of close_refused needs.
Q_DECLARE_METATYPE(BoxAnswerer::Answer)

static const QByteArray SETTINGS = "[General]\nNUM_BOX=2\nNUM_BOX_CALL=3\n";

// Counts the times a new settings.cfg is renamed into place in the working
// folder, which is how the settings file is written.
class FileWrites
{
public:
    FileWrites()
        : fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // Only renames into the folder from here on are seen. A file written in place raises no
        // such event, so write_settings must not be used between this point and a count that
        // matters if it renames.
        inotify_add_watch(fd, ".", IN_MOVED_TO);
    }
    ~FileWrites() { close(fd); }
    // Gives the running total since construction, not the number since the last call: 0 while a
    // box is up and 1 afterwards means one write in between.
    int count()
    {
        alignas(inotify_event) char buffer[4096];
        // The descriptor is non-blocking, so once the queue is empty read returns -1 and the loop
        // ends instead of waiting for another event.
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
            for (char *at = buffer; at < buffer + n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(at);
                if (event->len && qstrcmp(event->name, "settings.cfg") == 0)
                    ++writes;
                // Records vary in length: len counts the name with its padding, so the step must
                // add it to reach the next header.
                at += sizeof(inotify_event) + event->len;
            }
        }
        return writes;
    }

private:
    int fd;
    int writes = 0;
};

// The file's own lines, "section/key" to value, as the next start reads
// them: the settings objects of this process answer from their cache.
static QMap<QByteArray, QByteArray> saved_keys()
{
    QMap<QByteArray, QByteArray> keys;
    QByteArray section;
    for (const QByteArray &line : read_settings().split('\n')) {
        // Splitting at the first '=' leaves later ones in the value. Under [names], the line
        // name1=Aspirin becomes key names/name1 with value Aspirin; a line with no '=' or with
        // nothing before it is skipped.
        const int eq = line.indexOf('=');
        if (line.startsWith('[') && line.endsWith(']'))
            section = line.mid(1, line.size() - 2);
        else if (eq > 0)
            keys[section + '/' + line.left(eq)] = line.mid(eq + 1);
    }
    return keys;
}

void TestCommands::init()
{
    // Clears the folder that unwritable_settings_are_reported puts in the file's place, should
    // that test stop early. On an ordinary file rmdir just fails and changes nothing.
    QDir().rmdir("settings.cfg");
    // Must come before the Widget is built, because its constructor loads the names, times and
    // flags from this file.
    write_settings(SETTINGS);
    fake_hid::reset();
    datasize = 0;
    w.reset(new Widget);
    QVERIFY(show_active(w.data()));
}

void TestCommands::cleanup()
{
    w.reset();
}

// A failed QCOMPARE here returns only from this helper: the test is marked as failed, but its
// remaining lines still run.
void TestCommands::connect_device()
{
    QCOMPARE(connect_fake_device(w.data()).text, QStringLiteral("Устройство подключено"));
}

void TestCommands::save_sends_then_writes_the_file_after_the_box()
{
    connect_device();
    auto *name = child<QLineEdit>("lineEdit1");
    name->setFocus();
    QTest::keyClicks(name, "Aspirin"); // still being typed when Save all is pressed
    click_checkbox(child<QCheckBox>("checkBox1"));
    QCOMPARE(int(is_used[0]), 1);

    QByteArray while_box_up;
    size_t sent_before_box = 0;
    // Starts at -1 so that a callback that never ran cannot pass for the expected 0.
    int writes_before_box = -1;
    FileWrites writes;
    BoxAnswerer answerer;
    // The callback samples the state while the box is up, which separates what happens before it
    // from what happens after.
    answerer.then(BoxAnswerer::click("Ok"), [&] {
        writes_before_box = writes.count();
        while_box_up = read_settings();
        sent_before_box = fake_hid::reports().size();
    });
    QTest::mouseClick(child("SaveButton"), Qt::LeftButton);

    // value(0) yields an empty SeenBox if no box came up, so the comparisons fail instead of
    // reading past the end.
    const SeenBox box = answerer.boxes.value(0);
    QCOMPARE(box.text, QStringLiteral("Данные сохранены"));
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(box_look_faults(box), QString());
    // The first six reports carry the times of the six calls, and one more follows. Connecting
    // adds none: close_confirmed resets the device after connecting and still counts seven.
    QCOMPARE(sent_before_box, size_t(7));
    QCOMPARE(while_box_up, SETTINGS); // nothing written before the box is dismissed
    QCOMPARE(writes_before_box, 0);
    QCOMPARE(writes.count(), 1); // every name, time and flag in one write

    const QMap<QByteArray, QByteArray> saved = saved_keys();
    QCOMPARE(saved.value("names/name1"), QByteArray("Aspirin"));
    // Checked apart from the value, since value() returns an empty array for a missing key as
    // well.
    QVERIFY(saved.contains("names/name2"));
    QCOMPARE(saved.value("names/name2"), QByteArray());
    // Switched on, call 1 took the time it showed; the others were never
    // given one and keep none.
    for (int n = 1; n <= 6; ++n) {
        // Keys count from 1 and the vectors from 0, so time1 is u_time[0].
        QCOMPARE(saved.value("times/time" + QByteArray::number(n)),
                 n == 1 ? QByteArray::number(u_time[0]) : QByteArray("0"));
        QCOMPARE(saved.value("used/use" + QByteArray::number(n)), QByteArray(n == 1 ? "1" : "0"));
    }
    QVERIFY(!saved.contains("times/time7"));
    QVERIFY(!saved.contains("used/use7"));
    QCOMPARE(answerer.unexpected, 0);
}

void TestCommands::save_keeps_keys_and_round_trips_names()
{
    write_settings(
        SETTINGS + "[names]\nname3=Old\n[times]\ntime9=123\n[used]\nuse9=1\n[view]\nh_offset=7\n");
    // The Widget from init loaded the plain file, so another is needed to start from this text.
    w.reset(new Widget);
    connect_device();
    auto *name = child<QLineEdit>("lineEdit1");
    name->setFocus();
    type_text(name, QString::fromUtf8("Аспирин"));
    press(w.data(), "SaveButton");

    // Each escape is a hexadecimal code point: А is U+0410 and с is U+0441, so the name begins
    // \x410\x441.
    const QByteArray text = read_settings();
    // No codec: stored as \x escapes, as earlier versions wrote them.
    QVERIFY2(text.contains("name1=\\x410\\x441\\x43f\\x438\\x440\\x438\\x43d"), text.constData());
    for (const char *kept : {"name3=Old", "time9=123", "use9=1", "h_offset=7", "NUM_BOX=2"})
        QVERIFY2(text.contains(kept), kept);

    // A restart finds the name, the times and the flags again, and the
    // calls never given a time still have none.
    const QVector<unsigned int> times = u_time;
    // Copies are taken because the next Widget loads the globals anew; without them the checks
    // would compare the globals with themselves.
    const QVector<unsigned char> set = time_set, on = is_used;
    // The old window goes before the text is put back, so nothing it might write on its way out
    // can reach the new one.
    w.reset();
    write_settings(text);
    w.reset(new Widget);
    QCOMPARE(drug_name[0], QString::fromUtf8("Аспирин"));
    QCOMPARE(child<QLineEdit>("lineEdit1")->text(), QString::fromUtf8("Аспирин"));
    QCOMPARE(time_set, set);
    QCOMPARE(is_used, on);
    // A slot whose time_set is 0 has no time to keep, so its u_time is not compared.
    for (int i = 0; i < NUM_CALLS; ++i) {
        if (set[i])
            QCOMPARE(u_time[i], times[i]);
    }
}

void TestCommands::save_after_a_failed_transfer_still_writes()
{
    connect_device();
    // Set only after connecting, so that the transfer fails and not the connection.
    fake_hid::script().unplugged = true;
    const SeenBox box = press(w.data(), "SaveButton");
    QCOMPARE(box.text, QStringLiteral("Ошибка передачи данных"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    // SETTINGS has no time6, so finding it proves the file was written despite the failure.
    QVERIFY(read_settings().contains("time6="));
}

void TestCommands::read_refreshes_the_view()
{
    // Written after init built the Widget, so these names can reach the view only through Read
    // all.
    write_settings(SETTINGS + "[names]\nname1=Stored\nname2=Second\n");
    connect_device();
    // The selected slot 0 is ticked and comes back disabled.
    click_checkbox(child<QCheckBox>("checkBox1"));
    drug_name[0] = "typed, not saved";
    const quint32 ahead = quint32(QDateTime::currentSecsSinceEpoch() + 7200);
    // A nonzero word switches its call on and a zero word switches it off: only slot 1 has a time
    // here, hence the flags 0, 1, 0, 0, 0, 0 below.
    fake_hid::script().words = {0, ahead, 0, 0, 0, 0};

    QString name_when_box_up;
    BoxAnswerer answerer;
    // Reading the field while the box is up shows that the view is refreshed before the user is
    // told.
    answerer.then(BoxAnswerer::click("Ok"),
                  [&] { name_when_box_up = child<QLineEdit>("lineEdit1")->text(); });
    QTest::mouseClick(child("Btn_ReadAll"), Qt::LeftButton);
    QCOMPARE(answerer.boxes.value(0).text, QStringLiteral("Данные получены"));
    QCOMPARE(answerer.boxes.value(0).icon, QMessageBox::Information);
    QCOMPARE(name_when_box_up, QStringLiteral("Stored"));
    QCOMPARE(drug_name, QVector<QString>({"Stored", "Second"}));
    QVERIFY(!child<QCheckBox>("checkBox1")->isChecked());
    QCOMPARE(is_used.mid(0, 6), QVector<unsigned char>({0, 1, 0, 0, 0, 0}));
    const QByteArray before_read_all = read_settings();

    // Slot 0 comes back enabled: the box is ticked and its time shown.
    fake_hid::script().words = {ahead, ahead, 0, 0, 0, 0};
    answerer.then(BoxAnswerer::click("Ok"));
    QTest::mouseClick(child("Btn_ReadAll"), Qt::LeftButton);
    QVERIFY(child<QCheckBox>("checkBox1")->isChecked());
    QCOMPARE(child<QTimeEdit>("timeEdit1")->dateTime().toSecsSinceEpoch(), qint64(ahead));
    QCOMPARE(read_settings(), before_read_all); // Read all writes nothing
}

void TestCommands::zero_words_keep_the_saved_times_data()
{
    QTest::addColumn<bool>("blank_device"); // else the device has what Save all sent
    QTest::addColumn<int>("switched_off"); // the slot the user unticks first, or -1
    QTest::addColumn<QVector<int>>("flags_after");
    // Six zero words clear all six flags, yet the times in the file must survive.
    QTest::newRow("a blank device") << true << -1 << QVector<int>({0, 0, 0, 0, 0, 0});
    QTest::newRow("a call the user switched off") << false << 0 << QVector<int>({0, 1, 1, 1, 1, 1});
}

// Read all, then a close with "Да": the file must keep every time.
void TestCommands::zero_words_keep_the_saved_times()
{
    QFETCH(bool, blank_device);
    QFETCH(int, switched_off);
    QFETCH(QVector<int>, flags_after);
    const qint64 ahead = QDateTime::currentSecsSinceEpoch() + 7200;
    QByteArray stored = SETTINGS + "[times]\n";
    // Times differ by a minute, from ahead + 60 for time1 to ahead + 360 for time6, so a value
    // saved under the wrong number is noticed.
    for (int n = 1; n <= 6; ++n)
        stored += "time" + QByteArray::number(n) + "=" + QByteArray::number(ahead + 60 * n) + "\n";
    stored += "[used]\nuse1=1\nuse2=1\nuse3=1\nuse4=1\nuse5=1\nuse6=1\n";
    write_settings(stored);
    w.reset(new Widget);
    QVERIFY(show_active(w.data()));
    connect_device();
    if (switched_off >= 0) {
        // The click is fixed on checkBox1, so 0 is the only slot number a row can give besides -1.
        auto *check = child<QCheckBox>("checkBox1");
        // Aimed near the left edge, because the middle of a wide check box can lie outside the
        // part that reacts to clicks.
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(10, check->height() / 2));
        QCOMPARE(int(is_used[switched_off]), 0);
    }
    BoxAnswerer answerer;
    std::deque<uint32_t> words(6, 0);
    if (!blank_device) {
        answerer.then(BoxAnswerer::click("Ok"));
        QTest::mouseClick(child<QWidget>("SaveButton"), Qt::LeftButton);
        for (int i = 0; i < 6; ++i) {
            const std::vector<unsigned char> &b = fake_hid::reports()[i].bytes;
            // The word sits in bytes 1 to 4, lowest first: 10 20 00 60 in hexadecimal gives
            // 0x60002010. The top byte is cast before the shift, since shifting a promoted int by
            // 24 could run into its sign bit.
            words[i] = b[1] | b[2] << 8 | b[3] << 16 | uint32_t(b[4]) << 24;
        }
        QCOMPARE(words[0], 0u); // what the device keeps for a call that is off
    }
    fake_hid::script().words = words;
    answerer.then(BoxAnswerer::click("Ok"));
    QTest::mouseClick(child<QWidget>("Btn_ReadAll"), Qt::LeftButton);
    answerer.then(BoxAnswerer::click("Да")).then(BoxAnswerer::click("Ok"));
    QVERIFY(w->close());
    // Read all shows one box and the close two, the question and the result; the row that saves
    // first adds one more.
    QCOMPARE(answerer.boxes.size(), blank_device ? 3 : 4);

    const QByteArray after = read_settings();
    for (int n = 1; n <= 6; ++n) {
        const QByteArray time
            = "time" + QByteArray::number(n) + "=" + QByteArray::number(ahead + 60 * n);
        const QByteArray flag
            = "use" + QByteArray::number(n) + "=" + QByteArray::number(flags_after[n - 1]);
        // The newline ends the match, so a longer number that merely begins with the expected
        // digits does not pass.
        QVERIFY2(after.contains(time + "\n"), after.constData());
        QVERIFY2(after.contains(flag + "\n"), after.constData());
    }
}

void TestCommands::failed_read_leaves_flags_and_names()
{
    connect_device();
    is_used[2] = 1;
    drug_name[1] = "Kept";
    fake_hid::script().words = {1, 2, 3, 4, 5, 6};
    // All the words are nonzero and would switch calls on if applied. The flags staying at 0, 0,
    // 1, 0, 0, 0 shows that a read with one failed request changes none of them.
    fake_hid::script().failing_requests = {5};
    QCOMPARE(press(w.data(), "Btn_ReadAll").text, QStringLiteral("Ошибка передачи данных"));
    QCOMPARE(is_used.mid(0, 6), QVector<unsigned char>({0, 0, 1, 0, 0, 0}));
    QCOMPARE(drug_name[1], QStringLiteral("Kept"));
}

void TestCommands::close_refused_data()
{
    QTest::addColumn<BoxAnswerer::Answer>("answer");
    QTest::newRow("Нет") << BoxAnswerer::click("Нет");
    QTest::newRow("Escape") << BoxAnswerer::escape();
    QTest::newRow("the box's own close") << BoxAnswerer::close_box();
}

void TestCommands::close_refused()
{
    QFETCH(BoxAnswerer::Answer, answer);
    connect_device();
    // Drops whatever connecting left behind, so the later check for no reports covers the close
    // alone.
    fake_hid::reset();
    BoxAnswerer answerer;
    answerer.then(answer);
    // close() returns false when the window refuses the close event.
    QVERIFY(!w->close());
    QVERIFY(w->isVisible());
    QCOMPARE(answerer.boxes.size(), 1);
    const SeenBox box = answerer.boxes[0];
    QCOMPARE(box.text, QStringLiteral("Закрыть программу?"));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.buttons, QStringList({"Да", "Нет"}));
    QCOMPARE(box_look_faults(box, {QMessageBox::YesRole, QMessageBox::NoRole}), QString());
    QVERIFY(fake_hid::reports().empty());
    QCOMPARE(read_settings(), SETTINGS);
}

void TestCommands::close_confirmed_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("by_keyboard");
    QTest::addColumn<QString>("result");
    QTest::newRow("connected, Да clicked") << true << false << "Данные сохранены";
    QTest::newRow("connected, Да by keyboard") << true << true << "Данные сохранены";
    // Without a device the transfer fails, but the window still closes and the typed name is still
    // saved.
    QTest::newRow("never connected") << false << false << "Ошибка передачи данных";
}

void TestCommands::close_confirmed()
{
    QFETCH(bool, connected);
    QFETCH(bool, by_keyboard);
    QFETCH(QString, result);
    if (connected)
        connect_device();
    fake_hid::reset();
    auto *name = child<QLineEdit>("lineEdit1");
    name->setFocus();
    // The field keeps the focus and Enter is not pressed, so the close itself has to pick up
    // unfinished text.
    QTest::keyClicks(name, "Typed");

    QByteArray while_result_up;
    BoxAnswerer answerer;
    answerer.then(by_keyboard ? BoxAnswerer::enter() : BoxAnswerer::click("Да"))
        .then(BoxAnswerer::click("Ok"), [&] { while_result_up = read_settings(); });
    QVERIFY(w->close());
    QVERIFY(!w->isVisible());
    QCOMPARE(answerer.boxes.size(), 2);
    QCOMPARE(answerer.boxes[1].text, result);
    QCOMPARE(fake_hid::reports().size(), connected ? size_t(7) : size_t(0));
    // Still the starting text while the result box is up: the file is written only after its Ok.
    QCOMPARE(while_result_up, SETTINGS);
    QVERIFY(read_settings().contains("name1=Typed"));
}

void TestCommands::unwritable_settings_are_reported()
{
    // The window is destroyed first and the file removed next, since mkdir fails while something
    // of that name exists.
    w.reset();
    QFile::remove("settings.cfg");
    QVERIFY(QDir().mkdir("settings.cfg")); // cannot be replaced by a file, even as root
    w.reset(new Widget);
    connect_device();
    BoxAnswerer answerer;
    answerer.then(BoxAnswerer::click("Ok")).then(BoxAnswerer::click("Ok"));
    QTest::mouseClick(child("SaveButton"), Qt::LeftButton);
    QCOMPARE(answerer.boxes.size(), 2);
    QCOMPARE(answerer.boxes[0].text, QStringLiteral("Данные сохранены"));
    // The second line names the file and says why.
    const QStringList lines = answerer.boxes[1].text.split('\n');
    QCOMPARE(lines.value(0), QStringLiteral("Ошибка записи настроек"));
    QVERIFY2(lines.value(1).startsWith(QDir::current().absoluteFilePath("settings.cfg") + ": "),
             qPrintable(lines.value(1)));
    QCOMPARE(answerer.boxes[1].icon, QMessageBox::Warning);
    QCOMPARE(answerer.boxes[1].buttons, QStringList("Ok"));
    QCOMPARE(box_look_faults(answerer.boxes[1]), QString());

    // The close asks before it gives the settings up.
    answerer.then(BoxAnswerer::click("Да"))
        .then(BoxAnswerer::click("Ok"))
        .then(BoxAnswerer::click("Ok"))
        .then(BoxAnswerer::click("Да"));
    // The four new boxes are the closing question, the transfer result, the settings error again
    // at index 4, and a last question whose Да lets the window go.
    QVERIFY(w->close());
    QCOMPARE(answerer.boxes.size(), 6);
    QCOMPARE(answerer.boxes[4].text, answerer.boxes[1].text);
    w.reset();
    // rmdir removes only an empty folder, so this also shows that nothing was left inside it.
    QVERIFY(QDir().rmdir("settings.cfg"));
}

// Runs last: the settings object of this process has met a write error.
void TestCommands::save_that_works_after_a_failed_one()
{
    connect_device();
    BoxAnswerer answerer;
    // Two answers are queued though one box is expected: a settings error would be answered and
    // then caught by the count of boxes.
    answerer.then(BoxAnswerer::click("Ok")).then(BoxAnswerer::click("Ok"));
    QTest::mouseClick(child<QWidget>("SaveButton"), Qt::LeftButton);
    QVERIFY(read_settings().contains("time6="));
    QCOMPARE(answerer.boxes.size(), 1);
    QCOMPARE(answerer.boxes.value(0).text, QStringLiteral("Данные сохранены"));
}

// Test slots run in the order they are declared and in one process, which is how the last one
// meets the settings object after its write error. A new slot belongs above it.
QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
