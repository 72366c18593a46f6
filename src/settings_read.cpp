#include "settings_read.h"

#include "file_system.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTextCodec>

// Files whose last read found lines that make no sense, by path.
static QHash<QString, bool> &format_errors()
{
    static QHash<QString, bool> errors;
    return errors;
}

QString settings_text(const QByteArray &bytes)
{
    const char *names[][2]
        = {{"\xFF\xFE", "UTF-16LE"}, {"\xFE\xFF", "UTF-16BE"}, {"\xEF\xBB\xBF", "UTF-8"}};
    for (const auto &bom : names) {
        if (bytes.startsWith(bom[0]))
            return QTextCodec::codecForName(bom[1])->toUnicode(bytes.mid(int(qstrlen(bom[0]))));
    }
    QTextCodec::ConverterState state;
    const QString utf8
        = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars == 0 && state.remainingChars == 0)
        return utf8;
    return QTextCodec::codecForName("Windows-1251")->toUnicode(bytes);
}

// "%41", "%U0430" and "\" (for "/") as the toolkit's INI writer escapes keys.
static QString unescaped_key(const QStringRef &key)
{
    if (!key.contains(QLatin1Char('%')) && !key.contains(QLatin1Char('\\')))
        return key.toString();
    QString out;
    for (int i = 0; i < key.size(); ++i) {
        const QChar c = key.at(i);
        if (c == QLatin1Char('\\')) {
            out += QLatin1Char('/');
            continue;
        }
        const bool wide = c == QLatin1Char('%') && key.mid(i + 1, 1) == QLatin1String("U");
        const int digits = wide ? 4 : 2;
        bool ok = false;
        const uint code
            = c == QLatin1Char('%') ? key.mid(i + (wide ? 2 : 1), digits).toUInt(&ok, 16) : 0;
        if (ok && key.size() >= i + 1 + digits + (wide ? 1 : 0)) {
            out += QChar(code);
            i += digits + (wide ? 1 : 0);
        } else {
            out += c;
        }
    }
    return out;
}

static bool is_digit(QChar c, int base)
{
    const char ch = c.unicode() < 128 ? char(c.unicode()) : 0;
    if (base == 8)
        return ch >= '0' && ch <= '7';
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

static void chop_spaces(QString &s, int limit)
{
    int n = s.size();
    while (n > limit && (s[n - 1] == QLatin1Char(' ') || s[n - 1] == QLatin1Char('\t')))
        --n;
    s.truncate(n);
}

// A value with the toolkit's escapes and quotes; split at unquoted commas
// into a list unless `whole`. Returns the list, or one text.
static QStringList unescaped_values(const QString &v, bool whole, bool &is_list)
{
    static const char escapes[][2]
        = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},  {'r', '\r'}, {'t', '\t'},
           {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    QStringList list;
    QString s;
    bool quoted = false, value_quoted = false;
    int i = 0, limit = 0;
    is_list = false;
    auto skip_spaces = [&] {
        while (i < v.size() && (v[i] == QLatin1Char(' ') || v[i] == QLatin1Char('\t')))
            ++i;
        limit = s.size();
    };
    skip_spaces();
    while (i < v.size()) {
        const QChar c = v[i];
        if (c == QLatin1Char('\\')) {
            if (++i >= v.size())
                break;
            const QChar e = v[i++];
            bool named = false;
            for (const auto &pair : escapes) {
                if (e == QLatin1Char(pair[0])) {
                    s += QLatin1Char(pair[1]);
                    named = true;
                }
            }
            const int base = e == QLatin1Char('x') ? 16 : (is_digit(e, 8) ? 8 : 0);
            if (!named && base) {
                const int start = base == 8 ? i - 1 : i;
                if (base == 8)
                    --i;
                uint code = 0;
                while (i < v.size() && is_digit(v[i], base))
                    code = code * uint(base) + uint(QString(v[i++]).toUInt(nullptr, base));
                if (i > start)
                    s += QChar(ushort(code));
            }
            limit = s.size();
        } else if (c == QLatin1Char('"')) {
            ++i;
            value_quoted = true;
            quoted = !quoted;
            if (!quoted)
                skip_spaces();
        } else if (c == QLatin1Char(',') && !quoted && !whole) {
            if (!value_quoted)
                chop_spaces(s, limit);
            is_list = true;
            list << s;
            s.clear();
            value_quoted = false;
            ++i;
            skip_spaces();
        } else {
            s += c;
            ++i;
        }
    }
    if (!value_quoted)
        chop_spaces(s, limit);
    list << s;
    return list;
}

static QStringList arguments(const QString &s, int from)
{
    return s.mid(from, s.size() - from - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// "@ByteArray(...)" and the other typed values of the toolkit's INI format.
static QVariant typed(const QString &s)
{
    if (!s.startsWith(QLatin1Char('@')))
        return s;
    if (s.endsWith(QLatin1Char(')'))) {
        if (s.startsWith(QLatin1String("@ByteArray(")))
            return s.mid(11, s.size() - 12).toLatin1();
        if (s.startsWith(QLatin1String("@String(")))
            return s.mid(8, s.size() - 9);
        if (s.startsWith(QLatin1String("@Variant(")) || s.startsWith(QLatin1String("@DateTime("))) {
            const int from = s.indexOf(QLatin1Char('(')) + 1;
            QByteArray bytes = s.mid(from, s.size() - from - 1).toLatin1();
            QDataStream stream(&bytes, QIODevice::ReadOnly);
            stream.setVersion(QDataStream::Qt_4_0);
            QVariant value;
            stream >> value;
            return value;
        }
        const QStringList a = arguments(s, s.indexOf(QLatin1Char('(')) + 1);
        if (s.startsWith(QLatin1String("@Rect(")) && a.size() == 4)
            return QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt());
        if (s.startsWith(QLatin1String("@Size(")) && a.size() == 2)
            return QSize(a[0].toInt(), a[1].toInt());
        if (s.startsWith(QLatin1String("@Point(")) && a.size() == 2)
            return QPoint(a[0].toInt(), a[1].toInt());
        if (s == QLatin1String("@Invalid()"))
            return QVariant();
    }
    if (s.startsWith(QLatin1String("@@")))
        return s.mid(1);
    return s;
}

static bool is_blank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

static QVariant value_of(const QStringRef &text, bool whole)
{
    // Most values hold no escape, quote or comma: they are read as they stand.
    bool plain = !text.startsWith(QLatin1Char('@'));
    for (int i = 0; plain && i < text.size(); ++i) {
        const QChar c = text.at(i);
        plain = c != QLatin1Char('\\') && c != QLatin1Char('"') && (whole || c != QLatin1Char(','));
    }
    if (plain) {
        int from = 0, to = text.size();
        while (from < to && is_blank(text.at(from)))
            ++from;
        while (to > from && is_blank(text.at(to - 1)))
            --to;
        return text.mid(from, to - from).toString();
    }
    bool is_list = false;
    const QStringList parts = unescaped_values(text.toString(), whole, is_list);
    if (!is_list)
        return typed(parts[0]);
    bool strings = true;
    for (const QString &p : parts)
        strings = strings && !p.startsWith(QLatin1Char('@'));
    if (strings)
        return parts;
    QVariantList list;
    for (const QString &p : parts)
        list << typed(p);
    return list;
}

// Where a comment begins: a ';' outside quotes, not escaped.
static int comment_at(const QStringRef &line, int from)
{
    bool quoted = false;
    for (int i = from; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('\\'))
            ++i;
        else if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (c == QLatin1Char(';') && !quoted)
            return i;
    }
    return line.size();
}

static QStringRef without_cr(const QStringRef &line)
{
    return line.endsWith(QLatin1Char('\r')) ? line.left(line.size() - 1) : line;
}

static bool continued(const QStringRef &line)
{
    int n = 0;
    while (n < line.size() && line.at(line.size() - 1 - n) == QLatin1Char('\\'))
        ++n;
    return n % 2 == 1;
}

bool parse_settings(const QString &text, QSettings::SettingsMap &map)
{
    const QVector<QStringRef> lines = text.splitRef(QLatin1Char('\n'));
    bool fine = true;
    QString section, joined;
    for (int n = 0; n < lines.size(); ++n) {
        QStringRef line = without_cr(lines[n]);
        // A backslash at the end, not itself escaped, joins the next line.
        if (continued(line) && n + 1 < lines.size()) {
            joined = line.toString();
            while (continued(QStringRef(&joined)) && n + 1 < lines.size()) {
                joined.chop(1);
                joined += without_cr(lines[++n]);
            }
            line = QStringRef(&joined);
        }
        const QStringRef bare = line.trimmed();
        if (bare.isEmpty() || bare.startsWith(QLatin1Char(';')))
            continue;
        if (bare.startsWith(QLatin1Char('['))) {
            const int end = bare.indexOf(QLatin1Char(']'));
            if (end < 0) {
                fine = false;
                continue;
            }
            section = unescaped_key(bare.mid(1, end - 1).trimmed());
            if (section.compare(QLatin1String("general"), Qt::CaseInsensitive) == 0)
                section.clear();
            else if (section.compare(QLatin1String("%general"), Qt::CaseInsensitive) == 0)
                section = section.mid(1);
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) {
            fine = false;
            continue;
        }
        const QStringRef name = line.left(eq).trimmed();
        QString full;
        full.reserve(section.size() + 1 + name.size());
        if (!section.isEmpty())
            full += section + QLatin1Char('/');
        if (name.contains(QLatin1Char('%')) || name.contains(QLatin1Char('\\')))
            full += unescaped_key(name);
        else
            full += name;
        const QVariant value = value_of(line.mid(eq + 1, comment_at(line, eq + 1) - eq - 1),
                                        full.startsWith(QLatin1String("names/")));
        // The program writes its keys in order: each goes last, found at once.
        if (!map.isEmpty() && (--map.end()).key() < full)
            map.insert(map.cend(), full, value);
        else
            map.insert(full, value);
    }
    return fine;
}

// The last text read and what it holds: a save reads the file it is about
// to replace, which the settings read before.
static QSettings::SettingsMap parsed(const QString &text, bool &fine)
{
    static QString last_text;
    static QSettings::SettingsMap last_map;
    static bool last_fine = true;
    if (text != last_text || last_text.isNull()) {
        last_map.clear();
        last_fine = parse_settings(text, last_map);
        last_text = text;
    }
    fine = last_fine;
    return last_map;
}

QSettings::SettingsMap settings_map(const QByteArray &bytes)
{
    bool fine = true;
    return parsed(settings_text(bytes), fine);
}

static bool read_settings_device(QIODevice &device, QSettings::SettingsMap &map)
{
    bool fine = true;
    map = parsed(settings_text(device.readAll()), fine);
    if (auto *file = qobject_cast<QFile *>(&device))
        format_errors()[QFileInfo(*file).absoluteFilePath()] = !fine;
    // A file read in part still gives what it holds; the error is told apart.
    return true;
}

// The program saves through save_settings, never through the object.
static bool write_nothing(QIODevice &, const QSettings::SettingsMap &)
{
    return false;
}

QSettings *open_settings(const QString &name)
{
    static const QSettings::Format format = QSettings::registerFormat(
        QStringLiteral("cfg"), read_settings_device, write_nothing, NAME_CASE);
    const QFileInfo file(name);
    return new QSettings(file.exists() && !file.isFile() ? QString() : name, format);
}

QString why_not_readable(const QString &path)
{
    const QFileInfo file(path);
    if (!file.exists() || file.isFile())
        return QString();
    if (file.isDir())
        return QStringLiteral("это папка, а не файл");
    return QStringLiteral("это не обычный файл, а канал или устройство");
}

QSettings::Status settings_status(const QSettings &settings)
{
    if (settings.status() != QSettings::NoError)
        return settings.status();
    const QString path = QFileInfo(settings.fileName()).absoluteFilePath();
    return format_errors().value(path) ? QSettings::FormatError : QSettings::NoError;
}
