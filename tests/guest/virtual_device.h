#pragma once

// A virtual reminder device of the test guest (uhid_device), for the
// window's tests on the real kernel.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

// One virtual device, alive while the object lives.
class VirtualDevice
{
public:
    VirtualDevice(const QString &tag, const QStringList &args)
        : ready(QDir::temp().filePath(tag + ".ready"))
        , log(QDir(qEnvironmentVariable("VELLOMIN_GUEST_LOGDIR", "/tmp")).filePath(tag + ".log"))
    {
        QFile::remove(ready);
        QFile::remove(log);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(qEnvironmentVariable("VELLOMIN_UHID_DEVICE"),
                      args + QStringList {"--ready", ready, "--log", log});
        for (int i = 0; i < 500 && node.isEmpty(); ++i) {
            QFile f(ready);
            if (f.open(QIODevice::ReadOnly))
                node = QString::fromLatin1(f.readAll()).trimmed();
            if (node.isEmpty())
                QTest::qWait(10);
        }
    }
    ~VirtualDevice()
    {
        process.terminate();
        process.waitForFinished(3000);
    }

    // The words of the Set Feature requests the device received, in order.
    QList<quint32> set_words() const
    {
        QList<quint32> words;
        QFile f(log);
        if (!f.open(QIODevice::ReadOnly))
            return words;
        for (const QByteArray &line : f.readAll().split('\n')) {
            const int at = line.indexOf(" word=");
            if (line.startsWith("SET ") && at > 0)
                words << line.mid(at + 6).split(' ').value(0).toUInt();
        }
        return words;
    }

    // How many times a hidraw user opened it, as its log says.
    int opens() const
    {
        QFile f(log);
        return f.open(QIODevice::ReadOnly) ? int(f.readAll().count("OPEN\n")) : -1;
    }

    QString ready, log, node;
    QProcess process;
};
