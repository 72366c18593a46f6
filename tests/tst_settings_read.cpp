// The program's INI reader against the toolkit's, on the same files: what
// the toolkit reads, the program reads alike, so that every file the
// program or the toolkit wrote reads as it always did.

#include "settings_read.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCodec>

// Runs the settings reader over small INI samples held in memory and checks values, status and
// reported faults. The expected result is either what QSettings reads from the same bytes, or
// decoded text and fault positions written out by hand. Each slot ending in _data fills a table,
// and Qt Test calls the slot of the same name once for each row, where QFETCH picks the columns by
// name. Rows share nothing: those that need files write them into a temporary directory of their
// own.
class TestSettingsRead : public QObject
{
    Q_OBJECT

private slots:
    void reads_as_the_toolkit_data();
    void reads_as_the_toolkit();
    void encoding_data();
    void encoding();
    void first_fault_is_named_data();
    void first_fault_is_named();
};

void TestSettingsRead::reads_as_the_toolkit_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::newRow("sections and top-level keys")
        << QByteArray("top=1\n[General]\nNUM_BOX=4\n[view]\nh_offset=100\n[a b]\nk=v\n");
    // The toolkit treats [general] as the top level, so b has no prefix, while [%General] stands
    // for a real group and gives General/c.
    QTest::newRow("[general] in any case, and [%General]")
        << QByteArray("[general]\nb=1\n[%General]\nc=2\n");
    QTest::newRow("comments") << QByteArray("; note\n[x]\nk = v ; comment\nq=\"a;b\" ; c\n");
    QTest::newRow("escapes") << QByteArray(
        "[s]\na=\\x41g\\101z\\q\nb=tab\\there\\n\nc=\\x43f\\x430\nd=\\\"x\\\\\n");
    QTest::newRow("quotes") << QByteArray("[s]\na=\"a\" b\nb=a \"b c\" d\nc=\"  kept  \"\n");
    QTest::newRow("spaces around values") << QByteArray("[s]\na=  a  \\t  \nb=\t x\n");
    QTest::newRow("a line continued") << QByteArray("[s]\na=one \\\n two\n");
    QTest::newRow("lists") << QByteArray("[l]\na=1, 2 ,3\nb=a,\nc=,\nd=\"q,x\", y\n");
    QTest::newRow("typed values") << QByteArray(
        "[t]\na=@@x\nb=@Invalid()\nc=@ByteArray(ab\\0c)\nd=@Rect(1 2 3 4)\n"
        "e=@Size(5 6)\nf=@Point(7 8)\ng=@Unknown(1)\n");
    // The toolkit decodes these to "a b/b/c", "a b/d=e" and "a b/ж": a backslash in a key
    // separates groups, and %U takes four hex digits.
    QTest::newRow("escaped keys") << QByteArray("[a%20b]\nb\\c=1\nd%3De=2\n%U0436=3\n");
    QTest::newRow("later keys win") << QByteArray("[s]\na=1\na=2\n");
    QTest::newRow("CRLF line ends")
        << QByteArray("[General]\r\nNUM_BOX=4\r\n[names]\r\nname1=x\r\n");
    QTest::newRow("CR line ends, as some editors on a Mac write")
        << QByteArray("[General]\rNUM_BOX=2\rNUM_BOX_CALL=3\r\r[names]\rname1=x\r[used]\ruse1=1");
    QTest::newRow("LF, CR LF and CR mixed")
        << QByteArray("[General]\r\nNUM_BOX=2\nNUM_BOX_CALL=3\r\r\n[names]\rname1=a\r\nname2=b\n"
                      "[times]\ntime1=1\rtime2=2\r\ntime3=3\ntime4=4\rtime5=5\ntime6=6\r\n"
                      "[used]\nuse1=0\r\nuse2=1\ruse3=0\nuse4=0\r\nuse5=0\nuse6=1\ruse7=0\n\r"
                      "[view]\rh_offset=1\r\nw_offset=2");
    // A backslash swallows one line end, and CR LF or LF CR counts as one. After d=8 come two CRs,
    // which are two ends: the first is swallowed, the second ends the value, so e is a key of its
    // own.
    QTest::newRow("lines continued after CR, CR LF and LF CR")
        << QByteArray("[s]\ra=1\\\r2\rb=3\\\r\n4\r\nc=5\\\n\r6\nd=8\\\r\re=9\n");
    QTest::newRow("a comment ends a line; a quoted ; does not")
        << QByteArray("[s]\na=1;b=2\rc=\"x;y\";z\n;d=3\r  ; e=4\r\nf=5\n");
    // QSettings reports a format error here yet still files h_offset under view, so both the false
    // result and the surviving keys are compared.
    QTest::newRow("a section left open is read to the line's end")
        << QByteArray("[General]\nNUM_BOX=2\n[view\nh_offset=100\n[names]\nname1=x\n");
    QTest::newRow("a section left open at a comment") << QByteArray("[a ; b]\nk=1\r[c\rk=2\r");
    QTest::newRow("a line without =") << QByteArray("[s]\na=1\nno value here\nb=2\n");
    QTest::newRow("a name quoted, then spaces kept")
        << QByteArray("[names]\nname1=\"a\" b  \nname2=\"x\"  \n");
    QTest::newRow("as the program writes")
        << QByteArray("[General]\nNUM_BOX=2\nNUM_BOX_CALL=3\n\n[names]\n"
                      "name1=\"\\x410\\x441\\x43f, 500 \\x43c\\x433\"\nname2=\n\n[times]\n"
                      "time1=1767249000\n\n[used]\nuse1=1\n");
}

void TestSettingsRead::reads_as_the_toolkit()
{
    QFETCH(QByteArray, ini);
    // Declared before the settings objects, so it is destroyed after them and the directory
    // outlives their last access to the files.
    QTemporaryDir dir;
    // Two files: settings objects on one path share what the first one read.
    const QString path = dir.filePath("settings.cfg");
    for (const QString &name : {path, dir.filePath("toolkit.ini")}) {
        // Leaving the loop body closes the file, so the bytes are on disk before either reader
        // opens it.
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(ini), qint64(ini.size()));
    }
    QSettings toolkit(dir.filePath("toolkit.ini"), QSettings::IniFormat);
    QSettings::SettingsMap expected;
    for (const QString &key : toolkit.allKeys())
        expected.insert(key, toolkit.value(key));

    QSettings::SettingsMap ours;
    // A malformed row passes only if both sides report it, and the map is still compared
    // afterwards, since a fault must not lose the readable keys.
    QCOMPARE(parse_settings(settings_text(ini), ours), toolkit.status() == QSettings::NoError);
    // The keys must be compared first: value() of a missing key is an invalid QVariant, the same
    // as a key holding @Invalid(), so the loop below could miss a lost key.
    QCOMPARE(ours.keys(), expected.keys());
    for (const QString &key : expected.keys())
        QCOMPARE(ours.value(key), expected.value(key));
    QScopedPointer<QSettings> program(open_settings(path));
    QCOMPARE(program->allKeys(), toolkit.allKeys());
    for (const QString &key : expected.keys())
        QCOMPARE(program->value(key), expected.value(key));
    QCOMPARE(settings_status(*program), toolkit.status());
}

void TestSettingsRead::encoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("replaced"); // where the first U+FFFD stands, or -1
    const QString replacement(QChar::ReplacementCharacter);
    const QString aspirin = QString::fromUtf8("Аспирин");
    auto cp1251
        = [](const QString &s) { return QTextCodec::codecForName("Windows-1251")->fromUnicode(s); };
    QTest::newRow("UTF-8") << ("a=" + aspirin.toUtf8()) << "a=" + aspirin << -1;
    QTest::newRow("Windows-1251") << cp1251("a=" + aspirin) << "a=" + aspirin << -1;
    // Д is the single byte C4 in Windows-1251, which in UTF-8 would open a two-byte sequence. With
    // no complete sequence in the text, it must not be taken for cut UTF-8.
    QTest::newRow("Windows-1251 ending in the lead of a UTF-8 pair")
        << cp1251(QString::fromUtf8("Vitamin Д")) << QString::fromUtf8("Vitamin Д") << -1;
    // The position counts characters of the decoded text, not bytes: the seven letters before the
    // stray byte take 14 bytes, yet the answer is 7.
    QTest::newRow("UTF-8 with a stray byte")
        << (aspirin.toUtf8() + "\xFF" + aspirin.toUtf8()) << aspirin + replacement + aspirin << 7;
    QTest::newRow("UTF-8 cut at the end")
        << aspirin.toUtf8().chopped(1) << aspirin.left(6) + replacement << 6;
    // Nine bytes in ten in UTF-8 sequences, and just under it.
    QTest::newRow("18 bytes in pairs, 2 stray: UTF-8")
        << (aspirin.toUtf8() + "\xC0" + aspirin.left(1).toUtf8() + "\xC0"
            + aspirin.left(1).toUtf8())
        << aspirin + replacement + aspirin.left(1) + replacement + aspirin.left(1) << 7;
    // 16 of 18 bytes is about 89 per cent, so the whole text is read as Windows-1251 and nothing
    // is replaced; the row above has 18 of 20, exactly 90, and stays UTF-8.
    QTest::newRow("16 bytes in pairs, 2 stray: Windows-1251")
        << (aspirin.toUtf8() + "\xC0\xC0" + aspirin.left(1).toUtf8())
        << QTextCodec::codecForName("Windows-1251")
               ->toUnicode(aspirin.toUtf8() + "\xC0\xC0" + aspirin.left(1).toUtf8())
        << -1;
    // Each of the five bad bytes gets its own mark. The name is repeated four times to keep 56 of
    // 61 bytes in valid pairs, about 92 per cent; a single copy would give 14 of 19.
    QTest::newRow("overlong and surrogate forms are stray")
        << QByteArray("\xC1\x81\xED\xA0\x80") + aspirin.toUtf8().repeated(4)
        << replacement.repeated(5) + aspirin.repeated(4) << 0;
    // The mark outweighs the share of valid bytes, is left out of the text and is not counted in
    // the position. The literal is split because \xBF would otherwise take the following a as a
    // hex digit.
    QTest::newRow("a UTF-8 byte order mark names UTF-8") << QByteArray("\xEF\xBB\xBF"
                                                                       "a=\xC4")
                                                         << "a=" + replacement << 2;
    // The length is given because the data holds zero bytes. Seven bytes are the mark, two whole
    // characters and half of x, which becomes the replacement at 2.
    QTest::newRow("UTF-16 cut in a character") << QByteArray("\xFF\xFE"
                                                             "a\0=\0x",
                                                             7)
                                               << "a=" + replacement << 2;
}

// A file's encoding is found from its bytes alone; what could not be
// decoded is marked, never dropped.
void TestSettingsRead::encoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(int, replaced);
    // No row expects -2, so a call that leaves the position unset fails.
    int at = -2;
    QCOMPARE(settings_text(bytes, &at), text);
    QCOMPARE(at, replaced);
}

void TestSettingsRead::first_fault_is_named_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");
    QTest::newRow("read as it stands")
        << QByteArray("[s]\r\na=1\rb=x\\\r2\n") << int(ReadFault::None) << 0 << QString();
    // Lines count from 1, with CR LF as one end and the empty line included: [s], a, empty, b,
    // then the fault on 5. Its text is reported without the surrounding spaces.
    QTest::newRow("a line without =, after CR, CR LF and LF")
        << QByteArray("[s]\ra=1\r\n\nb=2\r  no value  \nc=3\n") << int(ReadFault::NoEquals) << 5
        << "no value";
    QTest::newRow("a section left open, the first of two faults")
        << QByteArray("a=1\n[view ; c\nno value\n") << int(ReadFault::OpenSection) << 2
        << "[view ; c";
    QTest::newRow("a stray byte before a line without =")
        << QByteArray("[names]\nname1=") + QString::fromUtf8("Аспирин").toUtf8()
            + "\xFF\nno value\n"
        << int(ReadFault::Bytes) << 2
        << QString::fromUtf8("name1=Аспирин") + QChar(QChar::ReplacementCharacter);
    QTest::newRow("a long line, cut")
        << QByteArray("[s]\n") + QByteArray(100, 'x') << int(ReadFault::NoEquals) << 2
        << QString(60, 'x') + QChar(0x2026);
}

// The start-up names the first line that was not read as it stands.
void TestSettingsRead::first_fault_is_named()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, kind);
    QFETCH(int, line);
    QFETCH(QString, text);
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.cfg");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(ini), qint64(ini.size()));
    // The file object lives to the end of the test, so it must be closed here for the buffered
    // bytes to reach the reader.
    file.close();
    QScopedPointer<QSettings> settings(open_settings(path));
    const ReadFault fault = settings_fault(*settings);
    QCOMPARE(int(fault.kind), kind);
    QCOMPARE(fault.line, line);
    QCOMPARE(fault.text, text);
    QCOMPARE(settings_status(*settings), line ? QSettings::FormatError : QSettings::NoError);
}

QTEST_GUILESS_MAIN(TestSettingsRead)
#include "tst_settings_read.moc"
