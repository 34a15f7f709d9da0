#pragma once

#include <QString>

class QMenu;

// What the player windows need from the window that starts them; the main window implements it.
// Find it among the loaded windows with Forms::find<PlayerHost>().
class PlayerHost {
public:
    virtual ~PlayerHost() = default;
    // The media address that a player window plays.
    virtual QString MovieAddress() const = 0;
    // The menu that a right click on the Media Player's video opens.
    virtual QMenu* ControlMenu() const = 0;
    // Fills the three lines of the player error panel and shows it.
    virtual void ShowDiskError(const QString& line1, const QString& line2, const QString& line3) = 0;
};
