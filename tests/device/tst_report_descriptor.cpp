/*
 * Checks that hid::parse_report_lengths turns the bytes of a HID report descriptor into the
 * longest input, output and feature report, and that it refuses malformed ones. Qt Test runs each
 * test once per row of its matching _data function. Every row's bytes pass through ExactBuffer, so
 * the parser gets a block of just the stated size. One test compares exact lengths and the error
 * text, the other cuts good descriptors short and expects a refusal with all lengths zero.
 */
#include "device/report_descriptor.h"

#include <QtTest>

#include <memory>

namespace {

// An exactly sized heap copy, so that the sanitizer sees any read past the
// end (a QByteArray carries a hidden NUL behind its data).
struct ExactBuffer
{
    // An empty array gives a null pointer with size 0, so the empty row also tests that the parser
    // takes null when there is nothing to read.
    explicit ExactBuffer(const QByteArray &bytes)
        : size(std::size_t(bytes.size()))
        , data(size ? new unsigned char[size] : nullptr)
    {
        if (size)
            memcpy(data.get(), bytes.constData(), size);
    }
    // Must stay declared before `data`: members are initialised in declaration order, and the
    // allocation reads `size`.
    std::size_t size;
    std::unique_ptr<unsigned char[]> data;
};

// The reminder device: one vendor-defined 4-byte feature report, no report ID.
const char device_descriptor[] = "06 00 ff  09 01  a1 01  15 00  26 ff 00  75 08  95 04  b1 02  c0";

// A boot keyboard: an 8-byte input report and a 5-bit LED output report.
const char keyboard_descriptor[] = "05 01 09 06 a1 01"
                                   " 05 07 19 e0 29 e7 15 00 25 01 75 01 95 08 81 02" // modifiers
                                   " 95 01 75 08 81 01" // reserved byte
                                   " 95 05 75 01 05 08 19 01 29 05 91 02" // LEDs
                                   " 95 01 75 03 91 01" // LED padding
                                   " 95 06 75 08 15 00 25 65 05 07 19 00 29 65 81 00" // key array
                                   " c0";

// Three feature reports of 2, 7 and 3 bits' worth of bytes under IDs 1 to 3,
// and an input report under ID 1.
const char report_id_descriptor[] = "06 00 ff 09 01 a1 01"
                                    " 85 01 75 08 95 02 b1 02"
                                    " 85 02 75 08 95 07 b1 02"
                                    " 85 03 75 01 95 03 b1 02"
                                    " 85 01 75 08 95 01 81 02"
                                    " c0";

} // namespace

class TestReportDescriptor : public QObject
{
    Q_OBJECT

private slots:
    void lengths_data();
    void lengths();
    void cut_after_collection_opens_fails_data();
    void cut_after_collection_opens_fails();
};

// Expected lengths count the leading ID byte even when the descriptor has no report ID, and 0
// means no such report. A refused descriptor expects 0 in all three, even if valid items came
// before the fault.
void TestReportDescriptor::lengths_data()
{
    QTest::addColumn<QByteArray>("descriptor");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("output");
    QTest::addColumn<int>("feature");

    QTest::newRow("device: 4-byte feature without ID is 5 bytes")
        << QByteArray::fromHex(device_descriptor) << true << 0 << 0 << 5;
    // Input is 8 modifier bits, 8 reserved bits and 6 keys of 8 bits: 64 bits, 8 bytes, 9 with the
    // ID. Output is 5 + 3 bits, one byte, so 2.
    QTest::newRow("keyboard: input and output, no feature")
        << QByteArray::fromHex(keyboard_descriptor) << true << 9 << 2 << 0;
    // ID 2 has the longest feature report, 7 bytes plus the ID; the reports are not summed.
    QTest::newRow("report IDs: longest feature report wins")
        << QByteArray::fromHex(report_id_descriptor) << true << 2 << 0 << 8;
    // 3 + 6 = 9 bits take 2 bytes, 3 with the ID byte.
    QTest::newRow("bits of one report add up and round up to bytes")
        << QByteArray::fromHex("a1 01 75 01 95 03 b1 02 95 06 b1 02 c0") << true << 0 << 0 << 3;
    // ID 2 gets 2 bytes between Push and Pop. After Pop the count is 8 under ID 1 again, so 8 + 1
    // = 9; had the ID stayed 2, the sum would be 2 + 8 + 1 = 11.
    QTest::newRow("Pop restores report size, count and ID")
        << QByteArray::fromHex("a1 01 85 01 75 08 95 08 a4 85 02 95 02 b1 02 b4 b1 02 c0") << true
        << 0 << 0 << 9;
    QTest::newRow("eight nested Push are allowed")
        << QByteArray::fromHex("a4 a4 a4 a4 a4 a4 a4 a4 b4 b4 b4 b4 b4 b4 b4 b4 75 08 95 01 b1 02")
        << true << 0 << 0 << 2;
    // The long item's two data bytes are b1 02, which look like a Feature item. Counted as one
    // they would double the report to 8 bytes and give 9 instead of 5.
    QTest::newRow("long item data is skipped, not parsed as items")
        << QByteArray::fromHex("06 00 ff 09 01 a1 01 75 08 95 04  fe 02 00 b1 02  b1 02 c0") << true
        << 0 << 0 << 5;
    // The count is 0x00010000 = 65536 one-bit fields, or 8192 bytes plus the ID. Its low 16 bits
    // alone would be 0.
    QTest::newRow("4-byte item data is read whole")
        << QByteArray::fromHex("75 01 97 00 00 01 00 b1 02") << true << 0 << 0 << 8193;
    // 0xfffe = 65534 bytes plus the ID byte is 65535, the largest unsigned 16-bit value.
    QTest::newRow("longest length that fits 16 bits")
        << QByteArray::fromHex("75 08 96 fe ff b1 02") << true << 0 << 0 << 65535;
    QTest::newRow("empty descriptor has no reports") << QByteArray() << true << 0 << 0 << 0;

    // Prefix 06 announces two data bytes, but one follows.
    QTest::newRow("short item cut off by the end")
        << QByteArray::fromHex("06 00") << false << 0 << 0 << 0;
    QTest::newRow("long item cut off by the end")
        << QByteArray::fromHex("fe 05 10 01 02") << false << 0 << 0 << 0;
    QTest::newRow("long item without its size byte")
        << QByteArray::fromHex("fe") << false << 0 << 0 << 0;
    QTest::newRow("Pop without Push") << QByteArray::fromHex("b4") << false << 0 << 0 << 0;
    QTest::newRow("nine nested Push")
        << QByteArray::fromHex("a4 a4 a4 a4 a4 a4 a4 a4 a4") << false << 0 << 0 << 0;
    QTest::newRow("End Collection without Collection")
        << QByteArray::fromHex("75 08 95 04 b1 02 c0") << false << 0 << 0 << 0;
    QTest::newRow("collection left open")
        << QByteArray::fromHex("a1 01 75 08 95 04 b1 02") << false << 0 << 0 << 0;
    QTest::newRow("report ID 0") << QByteArray::fromHex("85 00") << false << 0 << 0 << 0;
    QTest::newRow("report ID 256") << QByteArray::fromHex("86 00 01") << false << 0 << 0 << 0;
    QTest::newRow("one byte past the 16-bit length")
        << QByteArray::fromHex("75 08 96 ff ff b1 02") << false << 0 << 0 << 0;
    // Multiplied in 32 bits, 0xffffffff times itself wraps to 1 and would pass as a one-bit
    // report.
    QTest::newRow("report size times count does not wrap")
        << QByteArray::fromHex("77 ff ff ff ff 97 ff ff ff ff b1 02") << false << 0 << 0 << 0;
    // Each item holds 0x8000 = 32768 bytes and fits alone; together they make 65536, so the limit
    // has to hold for the running sum.
    QTest::newRow("items adding up past the limit")
        << QByteArray::fromHex("75 08 96 00 80 b1 02 b1 02") << false << 0 << 0 << 0;
}

void TestReportDescriptor::lengths()
{
    QFETCH(QByteArray, descriptor);
    QFETCH(bool, ok);
    QFETCH(int, input);
    QFETCH(int, output);
    QFETCH(int, feature);

    const ExactBuffer buffer(descriptor);
    hid::ReportLengths lengths;
    lengths.input = lengths.output = lengths.feature = 77; // must be overwritten
    const char *why = "unset";
    // QCOMPARE leaves the function on a mismatch, so the lengths are compared only once the
    // verdict is right.
    QCOMPARE(hid::parse_report_lengths(buffer.data.get(), buffer.size, lengths, &why), ok);
    QCOMPARE(int(lengths.input), input);
    QCOMPARE(int(lengths.output), output);
    QCOMPARE(int(lengths.feature), feature);
    // `why` starts as "unset", so success has to clear it to null and a failure has to give a
    // non-empty text.
    if (ok)
        QVERIFY(why == nullptr);
    else
        QVERIFY(why && *why);
}

// Each descriptor is one collection, so a cut anywhere after it opens leaves
// the collection or an item unfinished.
void TestReportDescriptor::cut_after_collection_opens_fails_data()
{
    // `opened` differs per row: the two vendor descriptors spend 3 + 2 + 2 = 7 bytes up to there,
    // the keyboard 2 + 2 + 2 = 6.
    QTest::addColumn<QByteArray>("descriptor");
    QTest::addColumn<int>("opened"); // bytes up to the end of the Collection item
    QTest::newRow("device") << QByteArray::fromHex(device_descriptor) << 7;
    QTest::newRow("keyboard") << QByteArray::fromHex(keyboard_descriptor) << 6;
    QTest::newRow("report IDs") << QByteArray::fromHex(report_id_descriptor) << 7;
}

void TestReportDescriptor::cut_after_collection_opens_fails()
{
    QFETCH(QByteArray, descriptor);
    QFETCH(int, opened);
    // Shorter cuts are left out because they need not fail: a cut at 0 is the empty descriptor,
    // which is accepted. The last cut drops just the closing c0.
    for (int cut = opened; cut < descriptor.size(); ++cut) {
        const ExactBuffer buffer(descriptor.left(cut));
        hid::ReportLengths lengths;
        QVERIFY2(!hid::parse_report_lengths(buffer.data.get(), buffer.size, lengths),
                 qPrintable(QString("cut after %1 bytes").arg(cut)));
        QCOMPARE(int(lengths.input) + int(lengths.output) + int(lengths.feature), 0);
    }
}

QTEST_APPLESS_MAIN(TestReportDescriptor)
#include "tst_report_descriptor.moc"
