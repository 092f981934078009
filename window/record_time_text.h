#pragma once

#include "decoding/frame_store.h"

#include <QLocale>
#include <QString>

namespace vornak::window {

// The time box's text for a record: a T frame's instant as the locale's short
// date and time of day with seconds, in UTC (the beacon's clock); an E frame's
// seven time characters as received; nothing for any other line. The C
// locale gives 2012-07-13 11:01:20, the same on every machine.
QString RecordTimeText(const FrameRecord& record, const QLocale& locale);

} // namespace vornak::window
