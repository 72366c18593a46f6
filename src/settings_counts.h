#pragma once

class QSettings;
class QString;

enum class Counts {
    Fit,
    Missing, // one or both keys are not in the file; a missing one reads as 0
    Refused, // not a whole number from 0 to 254, or more slots than the link carries
};

// NUM_BOX and NUM_BOX_CALL from the file; both 0 unless they fit. Each is
// bounded on its own as well as their product, so that a huge count of
// boxes without calls is refused rather than allocated. The window and the
// exports both read them here; `why`, when given, names what does not fit
// or is missing.
Counts read_counts(const QSettings &settings, int &boxes, int &calls, QString *why = nullptr);
