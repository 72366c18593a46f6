#include "schedule_delegate.h"

#include <QKeyEvent>
#include <QLineEdit>

// The name field of the main window takes as much.
constexpr int MAX_NAME_LENGTH = 255;
// Room for a time and the spaces around it, not for a paragraph.
constexpr int MAX_TIME_LENGTH = 16;

ScheduleDelegate::ScheduleDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
    // Gone from the view at once, though deleted only later: Escape and
    // then Ctrl+S must not find an edit to finish.
    connect(this, &QAbstractItemDelegate::closeEditor, this, [this] { open_editor = nullptr; });
}

QWidget *ScheduleDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    auto *editor = new QLineEdit(parent);
    editor->setObjectName(QStringLiteral("cell_editor"));
    editor->setFrame(false);
    editor->setMaxLength(index.column() < FIRST_CALL_COLUMN ? MAX_NAME_LENGTH : MAX_TIME_LENGTH);
    editor->setAccessibleName(index.data(EDITOR_NAME_ROLE).toString());
    // A style sheet keeps the view's font from reaching new children.
    if (option.widget)
        editor->setFont(option.widget->font());
    open_editor = editor;
    open_index = index;
    return editor;
}

void ScheduleDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QVariant text = index.data(EDIT_TEXT_ROLE);
    auto *line = static_cast<QLineEdit *>(editor);
    line->setText(text.isValid() ? text.toString() : index.data(Qt::DisplayRole).toString());
    // The first key typed replaces what was there, as in a spreadsheet.
    line->selectAll();
}

// Reached when the focus leaves the cell, too: a refused text is dropped.
void ScheduleDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                    const QModelIndex &index) const
{
    const QString text = static_cast<QLineEdit *>(editor)->text();
    const QString why = refusal ? refusal(index, text) : QString();
    if (!why.isEmpty()) {
        if (refused)
            refused(why);
        return;
    }
    model->setData(index, text, Qt::EditRole);
}

// Italic text leans past the width the font measures, and a cell sized to
// that width cuts the first and last letters off (in Tahoma most of all).
// Measuring a text means shaping it, and the table asks for each cell's
// size once for its column and once for its row: each text and font is
// measured once.
QSize ScheduleDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QVariant font = index.data(Qt::FontRole);
    const QFont shown = font.isValid() ? font.value<QFont>() : option.font;
    // The cells' fonts differ from the view's only in these; the view's
    // own stays until forget_sizes().
    const int look = (font.isValid() ? 1 : 0) | (shown.bold() ? 2 : 0) | (shown.italic() ? 4 : 0)
        | (shown.strikeOut() ? 8 : 0);
    const QString key = index.data(Qt::DisplayRole).toString() + QChar(0) + QChar(u'a' + look);
    const auto kept = measured.constFind(key);
    if (kept != measured.constEnd())
        return *kept;
    QSize hint = QStyledItemDelegate::sizeHint(option, index);
    if (shown.italic())
        hint += QSize(QFontMetrics(shown).averageCharWidth(), 0);
    measured.insert(key, hint);
    return hint;
}

void ScheduleDelegate::forget_sizes()
{
    measured.clear();
}

bool ScheduleDelegate::try_finish(QLineEdit *editor)
{
    const QString why = refusal ? refusal(open_index, editor->text()) : QString();
    if (!why.isEmpty()) {
        editor->selectAll();
        if (refused)
            refused(why);
        return false;
    }
    emit commitData(editor);
    emit closeEditor(editor, NoHint);
    return true;
}

bool ScheduleDelegate::finish_edit()
{
    return !open_editor || try_finish(open_editor);
}

// Without its filter the editor commits nothing as it goes, not even on
// losing the focus; the view forgets an editor once it is deleted.
void ScheduleDelegate::drop_edit()
{
    if (!open_editor)
        return;
    open_editor->removeEventFilter(this);
    delete open_editor;
}

void ScheduleDelegate::describe_edit(const QString &text)
{
    if (open_editor && open_editor->accessibleDescription() != text)
        open_editor->setAccessibleDescription(text);
}

bool ScheduleDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<QLineEdit *>(object);
    if (!editor || event->type() != QEvent::KeyPress)
        return QStyledItemDelegate::eventFilter(object, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool back = key->key() == Qt::Key_Backtab
        || (key->key() == Qt::Key_Tab && key->modifiers() & Qt::ShiftModifier);
    const bool tab = back || key->key() == Qt::Key_Tab;
    if (!tab && key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return QStyledItemDelegate::eventFilter(object, event);
    // Handled here and at once: the toolkit would commit Enter later, after
    // keys typed behind it, and would let Tab past a refused entry.
    if (try_finish(editor) && tab && step)
        step(back ? -1 : 1);
    return true;
}
