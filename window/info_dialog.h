#pragma once

#include <QString>
#include <QWidget>

namespace vornak::window {

// "Version 0.1    (May 08, 2013)".
QString VersionLine();

// The Info window: title, credit, version, contact lines and the picture.
// A plain window, not modal, closed with its close box.
class InfoDialog : public QWidget {
    Q_OBJECT

public:
    explicit InfoDialog(QWidget* owner);
};

} // namespace vornak::window
