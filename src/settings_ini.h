#pragma once

// The settings file's INI text, byte for byte as the toolkit's INI writer
// writes it, so that a file the program saves reads as it always did.

#include <QByteArray>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

using SettingsValues = QVector<QPair<QString, QVariant>>;

// The keys the file holds with `values` over them; a key whose value is
// invalid (no value) is left out. Texts and numbers are
// rendered here; lists and typed values that a user put into the file go
// through the toolkit's own writer, in a scratch file in `folder`. False,
// with the reason in `why`, when that scratch file cannot be written.
bool settings_ini(const QVariantMap &in_file, const SettingsValues &values, const QString &folder,
                  QByteArray &bytes, QString &why);
