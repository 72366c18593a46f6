#pragma once

#include <QString>

// One file under two names: spelt two ways, or through a symbolic or a
// hard link.
bool same_target(const QString &a, const QString &b);

// Whether a schedule may be written to `path`: only a regular file or a new
// one (a device or a FIFO would take part of it, or block), and never the
// settings file `settings`. False, with the reason in `error`, when not.
bool fit_for_export(const QString &path, const QString &settings, QString &error);
