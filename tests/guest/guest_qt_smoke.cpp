// Proves that a Qt Widgets test runs in the guest: offscreen platform plugin,
// fonts, and a device started by the runner (--device '--echo').
#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QtTest>

#include <fcntl.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>

// Checks that Qt uses the offscreen platform, that a grabbed label contains drawn text, and that a
// word written to a hidraw node as a feature report reads back the same and appears in the
// device's log. The slots are independent; the device slot takes the node path and the log
// directory from environment variables.
class GuestQtSmoke : public QObject
{
    Q_OBJECT

private slots:
    void runsOnOffscreenPlatform()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    }

    void rendersText()
    {
        QVERIFY(!QFontDatabase().families().isEmpty());
        QLabel label(QStringLiteral("Vellomin 0123"));
        label.setStyleSheet(QStringLiteral("background: white; color: black"));
        label.resize(200, 40);
        label.show();
        const QImage image = label.grab().toImage();
        QVERIFY(!image.isNull());
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    ++dark;
        // Missing fonts render no glyphs, so a blank label means a broken image.
        QVERIFY2(dark > 30, qPrintable(QStringLiteral("%1 dark pixels").arg(dark)));
    }

    void reachesRunnerDevice()
    {
        const QString node = qEnvironmentVariable("VELLOMIN_GUEST_HIDRAW_0");
        QVERIFY2(node.startsWith(QStringLiteral("/dev/hidraw")), qPrintable(node));
        QFile dev(node);
        QVERIFY(dev.open(QIODevice::ReadWrite | QIODevice::Unbuffered));

        // Byte 0 is the report number, here 0, and the word follows low byte first: 78 56 34 12 is
        // 0x12345678, which the log prints as 305419896.
        unsigned char out[5] = {0x00, 0x78, 0x56, 0x34, 0x12};
        QCOMPARE(ioctl(dev.handle(), HIDIOCSFEATURE(sizeof out), out), 5);
        unsigned char in[5] = {};
        QCOMPARE(ioctl(dev.handle(), HIDIOCGFEATURE(sizeof in), in), 5);
        // The unsigned cast on the top byte keeps the shift by 24 out of the sign bit and makes
        // the whole result unsigned, like the value it is compared with.
        QCOMPARE(in[1] | in[2] << 8 | in[3] << 16 | unsigned(in[4]) << 24, 0x12345678u);

        QFile log(qEnvironmentVariable("VELLOMIN_GUEST_LOGDIR") + QStringLiteral("/device0.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray text = log.readAll();
        QVERIFY2(text.contains("SET 00 78 56 34 12 word=305419896\n"), text.constData());
        QVERIFY2(text.contains("GET word=305419896\n"), text.constData());
    }
};

QTEST_MAIN(GuestQtSmoke)
#include "guest_qt_smoke.moc"
