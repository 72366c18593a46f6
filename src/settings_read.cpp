#include "settings_read.h"

#include "file_system.h"
#include "settings_keys.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTextCodec>

// What the last read of each file could not read as it stands, by path.
static QHash<QString, ReadFault> &read_faults()
{
    static QHash<QString, ReadFault> faults;
    return faults;
}

// The length of the well-formed UTF-8 sequence of two to four bytes at
// `at`, or 0: overlong forms, surrogates and a sequence cut by the end of
// the file are none.
static int utf8_sequence(const QByteArray &bytes, int at)
{
    const uchar lead = uchar(bytes[at]);
    int length = 0;
    uint code = 0, least = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, code = lead & 0x1F, least = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, code = lead & 0x0F, least = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, code = lead & 0x07, least = 0x10000;
    if (length == 0 || at + length > bytes.size())
        return 0;
    for (int k = 1; k < length; ++k) {
        const uchar next = uchar(bytes[at + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (next & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code < least || code > 0x10FFFF || surrogate ? 0 : length;
}

// UTF-8 with each byte that is in no sequence shown as U+FFFD.
static QString utf8_replacing(const QByteArray &bytes, int from, int &replaced)
{
    QString text;
    int run = from;
    for (int i = from; i < bytes.size();) {
        const int length = uchar(bytes[i]) < 0x80 ? 1 : utf8_sequence(bytes, i);
        if (length > 0) {
            i += length;
            continue;
        }
        text += QString::fromUtf8(bytes.constData() + run, i - run);
        if (replaced < 0)
            replaced = text.size();
        text += QChar(QChar::ReplacementCharacter);
        run = ++i;
    }
    return text + QString::fromUtf8(bytes.constData() + run, bytes.size() - run);
}

static QString decoded(const QByteArray &bytes, const char *codec, int from, int &replaced)
{
    QTextCodec::ConverterState state;
    QString text = QTextCodec::codecForName(codec)->toUnicode(bytes.constData() + from,
                                                              bytes.size() - from, &state);
    if (state.remainingChars > 0)
        text += QChar(QChar::ReplacementCharacter);
    if (state.invalidChars > 0 || state.remainingChars > 0)
        replaced = text.indexOf(QChar(QChar::ReplacementCharacter));
    return text;
}

QString settings_text(const QByteArray &bytes, int *replaced_at)
{
    int replaced = -1;
    QString text;
    if (bytes.startsWith("\xFF\xFE")) {
        text = decoded(bytes, "UTF-16LE", 2, replaced);
    } else if (bytes.startsWith("\xFE\xFF")) {
        text = decoded(bytes, "UTF-16BE", 2, replaced);
    } else {
        const bool bom = bytes.startsWith("\xEF\xBB\xBF");
        const int from = bom ? 3 : 0;
        qint64 in_sequences = 0, stray = 0;
        for (int i = from; i < bytes.size();) {
            const int length = uchar(bytes[i]) < 0x80 ? 1 : utf8_sequence(bytes, i);
            in_sequences += length > 1 ? length : 0;
            stray += length == 0 ? 1 : 0;
            i += qMax(length, 1);
        }
        // A few stray bytes in a UTF-8 file must not turn every name into
        // Windows-1251; a Windows-1251 text rarely forms UTF-8 at all.
        if (stray == 0)
            text = QString::fromUtf8(bytes.constData() + from, bytes.size() - from);
        else if (bom || in_sequences * 10 >= (in_sequences + stray) * 9)
            text = utf8_replacing(bytes, from, replaced);
        else
            text = decoded(bytes, "Windows-1251", 0, replaced);
    }
    if (replaced_at)
        *replaced_at = replaced;
    return text;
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

static bool is_line_end(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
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
            if (++i >= v.size()) { // nothing chopped after a last backslash
                list << s;
                return list;
            }
            const QChar e = v[i++];
            // A backslash before a line end continues the line, the end
            // being CR, LF, CR LF or LF CR.
            if (is_line_end(e) && i < v.size() && is_line_end(v[i]) && v[i] != e)
                ++i;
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

struct IniLine
{
    int from = 0, to = 0; // the line's text
    int equals = -1; // the '=' that ends the key, or -1
};

static bool is_space(QChar c)
{
    return is_blank(c) || is_line_end(c);
}

// The next line with text, as the toolkit's INI reader takes it: blanks,
// empty lines and comments skipped; ended by CR or LF, or by a ';' outside
// quotes. A backslash keeps the character after it in the line, so that
// before a line end (CR, LF, CR LF or LF CR) it continues the line.
// Unlike the toolkit, a quote left open ends with its line, so that one
// stray quote cannot swallow the rest of the file into a name.
static bool next_line(const QString &text, int &pos, IniLine &line)
{
    const int n = text.size();
    int i = pos;
    for (;;) {
        while (i < n && is_space(text[i]))
            ++i;
        if (i == n || text[i] != QLatin1Char(';'))
            break;
        while (i < n && !is_line_end(text[i]))
            ++i;
    }
    line.from = i;
    line.equals = -1;
    bool quoted = false;
    for (; i < n && !is_line_end(text[i]); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\\') && i + 1 < n) {
            ++i;
            if (is_line_end(text[i]) && i + 1 < n && is_line_end(text[i + 1])
                && text[i + 1] != text[i])
                ++i;
        } else if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (c == QLatin1Char('=') && !quoted && line.equals < 0) {
            line.equals = i;
        } else if (c == QLatin1Char(';') && !quoted) {
            break;
        }
    }
    line.to = i;
    pos = i;
    return line.to > line.from;
}

// The line `at` sits on, from 1: CR, LF and CR LF each end one.
static int line_number(const QString &text, int at)
{
    int number = 1;
    for (int i = 0; i < at && i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\n')
            || (text[i] == QLatin1Char('\r') && text.mid(i + 1, 1) != QLatin1String("\n")))
            ++number;
    }
    return number;
}

static ReadFault fault_at(const QString &text, int at, ReadFault::Kind kind)
{
    int from = at, to = at;
    while (from > 0 && !is_line_end(text[from - 1]))
        --from;
    while (to < text.size() && !is_line_end(text[to]))
        ++to;
    QString shown = text.mid(from, to - from).trimmed();
    const int longest = 60;
    if (shown.size() > longest)
        shown = shown.left(longest) + QChar(0x2026);
    return {kind, line_number(text, at), shown};
}

static QStringRef without_blanks(QStringRef s)
{
    int to = s.size();
    while (to > 0 && is_blank(s.at(to - 1)))
        --to;
    return s.left(to);
}

// As the toolkit reads a section's name: [General] in any case is the top
// level, [%General] the section "General".
static QString section_name(QStringRef name)
{
    auto space = [](QChar c) { return c == QLatin1Char(' ') || (c >= 9 && c <= 13); };
    int from = 0, to = name.size();
    while (from < to && space(name.at(from)))
        ++from;
    while (to > from && space(name.at(to - 1)))
        --to;
    name = name.mid(from, to - from);
    if (name.compare(QLatin1String("general"), Qt::CaseInsensitive) == 0)
        return QString();
    if (name.compare(QLatin1String("%general"), Qt::CaseInsensitive) == 0)
        return name.mid(1).toString();
    return unescaped_key(name);
}

bool parse_settings(const QString &text, QSettings::SettingsMap &map, ReadFault *fault)
{
    bool fine = true;
    auto broken = [&](int at, ReadFault::Kind kind) {
        if (fine && fault)
            *fault = fault_at(text, at, kind);
        fine = false;
    };
    QString section;
    IniLine line;
    int pos = 0;
    while (next_line(text, pos, line)) {
        const QStringRef whole_line = text.midRef(line.from, line.to - line.from);
        if (whole_line.startsWith(QLatin1Char('['))) {
            int end = whole_line.indexOf(QLatin1Char(']'));
            if (end < 0) { // read to the line's end, as the toolkit does
                broken(line.from, ReadFault::OpenSection);
                end = whole_line.size();
            }
            section = section_name(whole_line.mid(1, end - 1));
            continue;
        }
        if (line.equals < 0) {
            broken(line.from, ReadFault::NoEquals);
            continue;
        }
        const QStringRef name = without_blanks(text.midRef(line.from, line.equals - line.from));
        QString full;
        full.reserve(section.size() + 1 + name.size());
        if (!section.isEmpty())
            full += section + QLatin1Char('/');
        if (name.contains(QLatin1Char('%')) || name.contains(QLatin1Char('\\')))
            full += unescaped_key(name);
        else
            full += name;
        const QVariant value
            = value_of(text.midRef(line.equals + 1, line.to - line.equals - 1), is_name_key(full));
        // The program writes its keys in order: each goes last, found at once.
        if (!map.isEmpty() && (--map.end()).key() < full)
            map.insert(map.cend(), full, value);
        else
            map.insert(full, value);
    }
    return fine;
}

struct Reading
{
    QSettings::SettingsMap map;
    ReadFault fault;
};

// The last file read and what it holds: a save reads the file it is about
// to replace, which the settings read before.
static const Reading &reading(const QByteArray &bytes)
{
    static QByteArray last_bytes;
    static Reading last;
    static bool read_once = false;
    if (!read_once || bytes != last_bytes) {
        int replaced = -1;
        const QString text = settings_text(bytes, &replaced);
        last = Reading();
        parse_settings(text, last.map, &last.fault);
        if (replaced >= 0
            && (last.fault.line == 0 || line_number(text, replaced) <= last.fault.line))
            last.fault = fault_at(text, replaced, ReadFault::Bytes);
        last_bytes = bytes;
        read_once = true;
    }
    return last;
}

QSettings::SettingsMap settings_map(const QByteArray &bytes)
{
    return reading(bytes).map;
}

ReadFault settings_fault(const QByteArray &bytes)
{
    return reading(bytes).fault;
}

static bool read_settings_device(QIODevice &device, QSettings::SettingsMap &map)
{
    const Reading &read = reading(device.readAll());
    map = read.map;
    if (auto *file = qobject_cast<QFile *>(&device))
        read_faults()[QFileInfo(*file).absoluteFilePath()] = read.fault;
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

ReadFault settings_fault(const QSettings &settings)
{
    return read_faults().value(QFileInfo(settings.fileName()).absoluteFilePath());
}

QSettings::Status settings_status(const QSettings &settings)
{
    if (settings.status() != QSettings::NoError)
        return settings.status();
    return settings_fault(settings).line > 0 ? QSettings::FormatError : QSettings::NoError;
}

QString fault_text(const ReadFault &fault)
{
    const QString line
        = QStringLiteral("строка %1 «%2»").arg(QString::number(fault.line), fault.text);
    switch (fault.kind) {
    case ReadFault::NoEquals:
        return line + QStringLiteral(": в ней нет знака «=»");
    case ReadFault::OpenSection:
        return line + QStringLiteral(": в ней нет закрывающей скобки «]»");
    case ReadFault::Bytes:
        return line + QStringLiteral(": байты, которые не удалось прочитать, показаны знаком «")
            + QChar(QChar::ReplacementCharacter) + QStringLiteral("»");
    case ReadFault::None:
        break;
    }
    return line;
}
