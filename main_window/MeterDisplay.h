#pragma once

#include "core/meter/TypingMeter.h"

#include <QObject>
#include <QTimer>

class Composition;
class QWidget;

namespace Ui {
class MainWindow;
}

// The status bar and the clock: the composition's length, keys per second and per minute,
// the time and how long the program has run.
class MeterDisplay final : public QObject
{
public:
    MeterDisplay(Ui::MainWindow &controls, const Composition &composition, QWidget *window);

    // The meter's count starts now, and the clock with it.
    void start();
    void countKeyDown();
    void updateCharacterCount();
    void tick();

    const TypingMeter &meter() const { return m_meter; }

private:
    Ui::MainWindow &m_controls;
    const Composition &m_composition;
    TypingMeter m_meter;
    QTimer m_clockTimer;
};
