#pragma once
#include "platform/progress.h"

#include <QPointer>
#include <QProgressBar>

#include <cstdint>
#include <functional>

namespace progress {

// The progress handle a program passes to a service library, driving one
// QProgressBar. Positions outside the range are clamped to it, and a new
// range keeps the position (clamped) instead of emptying the bar. The pump
// processes pending events (QCoreApplication::processEvents unless another
// pump is given, such as the programs' seam). The bar may be destroyed while
// the handle lives; the handle then only pumps.
class BarProgress {
public:
    explicit BarProgress(QProgressBar* bar, std::function<void()> pump = {});
    BarProgress(const BarProgress&) = delete;
    BarProgress& operator=(const BarProgress&) = delete;

    // What the library takes; valid while this object lives.
    VelProgress* handle() { return &handle_; }

    int32_t minimum() const { return minimum_; }
    int32_t maximum() const { return maximum_; }
    int32_t position() const { return position_; }

    void setRange(int32_t minimum, int32_t maximum);
    void setPosition(int32_t position);
    void pump();

private:
    void show();

    QPointer<QProgressBar> bar_;
    std::function<void()> pump_;
    VelProgress handle_{};
    int32_t minimum_ = 0;
    int32_t maximum_ = 100;
    int32_t position_ = 0;
};

} // namespace progress
