#pragma once

#include "strip_messages.h"

#include <QString>

class QFontMetrics;

namespace vornak::window {

// The message as it fits `width` pixels: the paths it names are shortened in
// the middle ("/home/…/beacon.txt"), so that the reason after a path always
// shows. Only when even the shortest paths leave it too long is the end cut.
QString FitMessage(const StripMessage& message, const QFontMetrics& metrics, int width);

} // namespace vornak::window
