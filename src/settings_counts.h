#pragma once

class QSettings;

enum class Counts {
    Fit,
    Missing, // one or both keys are not in the file; a missing one reads as 0
    Refused, // not a whole number from 0 to 254, or more slots than the link carries
};

// NUM_BOX and NUM_BOX_CALL from the file; both 0 when refused. Each is
// bounded on its own as well as their product, so that a huge count of
// boxes without calls is refused rather than allocated.
Counts read_counts(const QSettings &settings, int &boxes, int &calls);
