// What the device receives on Save all and Read all, byte for byte, and what
// the alarm table looks like afterwards.

#include "alarm_time.h"
#include "fake_hid.h"
#include "support.h"
#include "widget.h"
#include "widget_state.h"

#include <QTest>

using Bytes = std::vector<unsigned char>;
Q_DECLARE_METATYPE(std::set<int>)

class TestTransfer : public QObject
{
    Q_OBJECT

private slots:
    // init() runs before each test and each data row, so a row starts with a new Widget and an
    // empty report record.
    void init();
    void cleanup();
    void write_sends_every_slot_then_the_clock();
    void write_moves_passed_times_data();
    void write_moves_passed_times();
    void write_fails_unless_every_request_went_through_data();
    void write_fails_unless_every_request_went_through();
    void read_brings_words_back();
    void zero_word_switches_off_and_keeps_the_time_data();
    void zero_word_switches_off_and_keeps_the_time();
    void failed_read_changes_nothing();
    void other_report_lengths_are_refused_data();
    void other_report_lengths_are_refused();
    void no_slots();

private:
    // Five bytes are the report ID and one 32-bit word, the length the transfer works with.
    void start(const QByteArray &counts, unsigned short report_length = 5);
    // The :: is needed: inside the class, press alone finds this member, not the helper.
    SeenBox press(const char *button) { return ::press(w.data(), button); }
    std::vector<Bytes> sent() const;

    QScopedPointer<Widget> w;
};

void TestTransfer::init()
{
    // Two boxes of two calls give four alarm slots, 0 to 3; index 4 of u_time and is_used belongs
    // to the clock.
    start("NUM_BOX=2\nNUM_BOX_CALL=2\n");
}

void TestTransfer::cleanup()
{
    w.reset();
}

// The order matters. The old Widget goes before the settings and globals change under it, and the
// settings are written before the new one is built, so that it takes up these counts.
void TestTransfer::start(const QByteArray &counts, unsigned short report_length)
{
    w.reset();
    write_settings("[General]\n" + counts);
    fake_hid::reset();
    datasize = 0;
    w.reset(new Widget);
    // Connect sends no report, so the record starts empty.
    QCOMPARE(connect_fake_device(w.data(), report_length).text,
             QStringLiteral("Устройство подключено"));
}

std::vector<Bytes> TestTransfer::sent() const
{
    std::vector<Bytes> out;
    for (const fake_hid::Report &r : fake_hid::reports())
        out.push_back(r.bytes);
    return out;
}

void TestTransfer::write_sends_every_slot_then_the_clock()
{
    // Four different bytes in slot 0 show up a wrong byte order. The three nonzero times lie
    // decades ahead, so the save has no passed time to move.
    u_time = {0xf0e1d2c3u, 0xf0000001u, 4000000000u, 0u, 0u};
    is_used = {1, 0, 1, 1, 1};
    time_set = {1, 1, 1, 1};
    // The save takes the clock itself, perhaps after the second has turned, so two readings
    // bracket it in place of one exact value.
    const quint32 before = unix_seconds(QDateTime::currentDateTime());
    const SeenBox box = press("SaveButton");
    const quint32 after = unix_seconds(QDateTime::currentDateTime());

    QCOMPARE(box.text, QStringLiteral("Данные сохранены"));
    QCOMPARE(box.icon, QMessageBox::Information);
    const std::vector<Bytes> reports = sent();
    QCOMPARE(reports.size(), size_t(5));
    for (const fake_hid::Report &r : fake_hid::reports())
        QCOMPARE(r.kind, fake_hid::Report::Set);
    // The report ID 0 comes first, then the word low byte first: 0xf0e1d2c3 goes out as c3 d2 e1
    // f0.
    QCOMPARE(reports[0], Bytes({0x00, 0xc3, 0xd2, 0xe1, 0xf0}));
    QCOMPARE(reports[1], Bytes({0x00, 0x00, 0x00, 0x00, 0x00})); // disabled
    QCOMPARE(reports[2], fake_hid::report_bytes(4000000000u));
    QCOMPARE(reports[3], Bytes(5, 0)); // never set stays 0, even enabled
    const quint32 clock = u_time[4];
    QVERIFY(clock >= before && clock <= after);
    QCOMPARE(reports[4], fake_hid::report_bytes(clock));
}

void TestTransfer::write_moves_passed_times_data()
{
    QTest::addColumn<qint64>("offset"); // from the moment before the write
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<qint64>("stored"); // offset afterwards
    QTest::addColumn<bool>("sent_as_stored");
    QTest::newRow("ahead: unchanged") << qint64(120) << true << qint64(120) << true;
    QTest::newRow("30 s ago: tomorrow") << qint64(-30) << true << qint64(86400 - 30) << true;
    // Whole days are added until the time lies ahead: 3 days and 10 seconds ago needs 4, giving 4
    // * 86400 - 3 * 86400 - 10 = 86390 seconds from now.
    QTest::newRow("days ago: next occurrence")
        << qint64(-3 * 86400 - 10) << true << qint64(86400 - 10) << true;
    QTest::newRow("disabled and passed: moved, sent as 0")
        << qint64(-30) << false << qint64(86400 - 30) << false;
}

void TestTransfer::write_moves_passed_times()
{
    QFETCH(qint64, offset);
    QFETCH(bool, enabled);
    QFETCH(qint64, stored);
    QFETCH(bool, sent_as_stored);
    // Passed times move by whole days, so a second ticking over before the save changes nothing;
    // the 120 seconds of the first row leave room for a slow run.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    u_time = {quint32(now + offset), 0, 0, 0, 0};
    is_used = {uchar(enabled), 0, 0, 0, 1};
    time_set = {1, 0, 0, 0};
    press("SaveButton");
    QCOMPARE(qint64(u_time[0]), now + stored);
    QCOMPARE(sent()[0], fake_hid::report_bytes(sent_as_stored ? u_time[0] : 0));
    QCOMPARE(u_time[1], 0u); // a slot never set is no alarm
}

void TestTransfer::write_fails_unless_every_request_went_through_data()
{
    QTest::addColumn<std::set<int>>("failing");
    QTest::addColumn<bool>("saved");
    QTest::newRow("all through") << std::set<int> {} << true;
    QTest::newRow("a slot fails, the clock goes through") << std::set<int> {1} << false;
    // Requests count from 0, so with four slots the clock is number 4.
    QTest::newRow("only the clock fails") << std::set<int> {4} << false;
}

void TestTransfer::write_fails_unless_every_request_went_through()
{
    QFETCH(std::set<int>, failing);
    QFETCH(bool, saved);
    fake_hid::script().failing_requests = failing;
    const SeenBox box = press("SaveButton");
    QCOMPARE(box.text,
             saved ? QStringLiteral("Данные сохранены") : QStringLiteral("Ошибка передачи данных"));
    QCOMPARE(box.icon, saved ? QMessageBox::Information : QMessageBox::Warning);
    QCOMPARE(box.buttons, QStringList("Ok"));
    QCOMPARE(fake_hid::reports().size(), size_t(5)); // every word, so the device stays in step
}

void TestTransfer::read_brings_words_back()
{
    // The read has to leave these two alone, so their values are taken before the press.
    const quint32 clock = u_time[4];
    const quint32 kept = u_time[2];
    fake_hid::script().words = {4000000000u, 0xffffffffu, 0u, 0x80000000u};
    DebugLines debug;
    const SeenBox box = press("Btn_ReadAll");
    QCOMPARE(box.text, QStringLiteral("Данные получены"));
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(u_time, QVector<unsigned int>({4000000000u, 0xffffffffu, kept, 0x80000000u, clock}));
    // The debug output shows the words as signed 32-bit numbers: 4000000000 - 4294967296 =
    // -294967296.
    QCOMPARE(debug.lines, QStringList({"-294967296", "-1", "0", "-2147483648"}));
    // The clock is sent on save but not asked for on read, hence four requests and not five.
    QCOMPARE(fake_hid::reports().size(), size_t(4));
    for (const fake_hid::Report &r : fake_hid::reports()) {
        QCOMPARE(r.kind, fake_hid::Report::Get);
        QCOMPARE(r.bytes.size(), size_t(5));
    }
    QCOMPARE(is_used, QVector<unsigned char>({1, 1, 0, 1, 1}));
    // The read leaves the last word in the report scratch.
    QCOMPARE(pdata, 0x80000000u);
}

void TestTransfer::zero_word_switches_off_and_keeps_the_time_data()
{
    QTest::addColumn<int>("slot"); // slot 0 is the one shown
    QTest::addColumn<qint64>("time"); // from now; 0 stays 0, above 2000000000 absolute
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<quint32>("word");
    QTest::addColumn<qint64>("time_after"); // the same way
    QTest::addColumn<bool>("enabled_after");
    QTest::newRow("0: an alarm ahead keeps its time, switched off")
        << 1 << qint64(3600) << true << 0u << qint64(3600) << false;
    // Reading does not move a passed time to the next day, as saving does.
    QTest::newRow("0: a passed time is kept as it was")
        << 1 << qint64(-3600) << true << 0u << qint64(-3600) << false;
    QTest::newRow("0: a slot never set stays 0")
        << 1 << qint64(0) << false << 0u << qint64(0) << false;
    QTest::newRow("0: the shown slot keeps what it shows")
        << 0 << qint64(7200) << true << 0u << qint64(7200) << false;
    QTest::newRow("a word: its time, switched on")
        << 1 << qint64(3600) << false << 4000000000u << qint64(4000000000) << true;
    QTest::newRow("a word for a slot switched on")
        << 1 << qint64(3600) << true << 4000000001u << qint64(4000000001) << true;
}

void TestTransfer::zero_word_switches_off_and_keeps_the_time()
{
    QFETCH(int, slot);
    QFETCH(qint64, time);
    QFETCH(bool, enabled);
    QFETCH(quint32, word);
    QFETCH(qint64, time_after);
    QFETCH(bool, enabled_after);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // Turns a table cell into a time: 3600 becomes now + 3600, -3600 an hour ago, while 4000000000
    // is past the 2000000000 limit and stays as it is. With one now for both, time and time_after
    // match exactly.
    auto at = [now](qint64 offset) {
        return offset == 0 ? 0u : offset > 2000000000 ? quint32(offset) : quint32(now + offset);
    };
    u_time[slot] = at(time);
    is_used[slot] = enabled;
    fake_hid::script().words = {0, 0, 0, 0};
    fake_hid::script().words[slot] = word;
    QCOMPARE(press("Btn_ReadAll").text, QStringLiteral("Данные получены"));
    QCOMPARE(u_time[slot], at(time_after));
    QCOMPARE(bool(is_used[slot]), enabled_after);
}

void TestTransfer::failed_read_changes_nothing()
{
    u_time = {1111u, 2222u, 3333u, 4444u, 5555u};
    is_used = {1, 0, 1, 0, 1};
    fake_hid::script().words = {7u, 8u, 9u, 10u};
    // Request 2 fails after two words have come in. Slots 0 and 1 still have to keep 1111 and
    // 2222, so the words may be stored just when all four requests have gone through.
    fake_hid::script().failing_requests = {2};
    const SeenBox box = press("Btn_ReadAll");
    QCOMPARE(box.text, QStringLiteral("Ошибка передачи данных"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(fake_hid::reports().size(), size_t(4));
    QCOMPARE(u_time, QVector<unsigned int>({1111u, 2222u, 3333u, 4444u, 5555u}));
    QCOMPARE(is_used, QVector<unsigned char>({1, 0, 1, 0, 1}));
}

void TestTransfer::other_report_lengths_are_refused_data()
{
    QTest::addColumn<unsigned short>("report_length");
    QTest::addColumn<int>("datasize");
    // datasize is the report length less the ID byte: 9 - 1 = 8.
    QTest::newRow("8-byte words") << ushort(9) << 8;
    QTest::newRow("report ID only") << ushort(1) << 0;
    // An unknown length has to give 0; taking 1 off it in unsigned arithmetic would wrap.
    QTest::newRow("capabilities unreadable") << ushort(0) << 0;
}

void TestTransfer::other_report_lengths_are_refused()
{
    QFETCH(unsigned short, report_length);
    QFETCH(int, datasize);
    // Replaces the Widget from init(). Connecting still succeeds at these lengths, as start()
    // checks; the refusal comes at the transfer, before a request goes out.
    start("NUM_BOX=2\nNUM_BOX_CALL=2\n", report_length);
    QCOMPARE(::datasize, datasize);
    const QVector<unsigned int> times = u_time;
    QCOMPARE(press("SaveButton").text, QStringLiteral("Ошибка передачи данных"));
    QCOMPARE(press("Btn_ReadAll").text, QStringLiteral("Ошибка передачи данных"));
    QVERIFY(fake_hid::reports().empty());
    QCOMPARE(u_time, times);
}

void TestTransfer::no_slots()
{
    // Without slots the clock moves to index 0 of u_time and is the one word sent.
    start("NUM_BOX=1\nNUM_BOX_CALL=0\n");
    QCOMPARE(press("SaveButton").text, QStringLiteral("Данные сохранены"));
    QCOMPARE(sent(), std::vector<Bytes>({fake_hid::report_bytes(u_time[0])}));
    // Empties the record of the save's report, so the check below sees the read alone. A read with
    // no slots has nothing to ask for and counts as an error.
    fake_hid::reset();
    QCOMPARE(press("Btn_ReadAll").text, QStringLiteral("Ошибка передачи данных"));
    QVERIFY(fake_hid::reports().empty());
}

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(TestTransfer)
#include "tst_transfer.moc"
