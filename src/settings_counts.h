#pragma once

class QSettings;

// The device link carries at most this many slots (see MAX_SLOTS' reason
// in widget_state.h).
bool counts_fit(int boxes, int calls);

// NUM_BOX and NUM_BOX_CALL as the file gives them (0 when missing).
void read_counts(QSettings &settings, int &boxes, int &calls);
