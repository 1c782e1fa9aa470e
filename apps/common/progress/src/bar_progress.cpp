/*
 * Adapts the C-style VelProgress handle to a QProgressBar. The handle's three function pointers
 * forward through its context pointer to the member functions. Those keep their own clamped range
 * and position and copy them to the bar while it still exists. The handle points at this object,
 * so it must stay at one address while the handle is used.
 */
#include "progress/bar_progress.h"

#include <QCoreApplication>

#include <algorithm>

namespace progress {

BarProgress::BarProgress(QProgressBar* bar, std::function<void()> pump)
    : bar_(bar), pump_(std::move(pump))
{
    // The lambdas capture nothing, so they convert to the plain function pointers of the handle;
    // each casts the context back to this object.
    handle_.context = this;
    handle_.setRange = [](void* c, int32_t lo, int32_t hi) {
        static_cast<BarProgress*>(c)->setRange(lo, hi);
    };
    handle_.setPosition = [](void* c, int32_t pos) {
        static_cast<BarProgress*>(c)->setPosition(pos);
    };
    handle_.pump = [](void* c) { static_cast<BarProgress*>(c)->pump(); };
    if (bar_) {
        minimum_ = bar_->minimum();
        // A bar whose maximum is below its minimum is taken as an empty range at its minimum, so
        // std::clamp never gets a lower bound above the upper one.
        maximum_ = std::max(bar_->maximum(), bar_->minimum());
        position_ = std::clamp(bar_->value(), minimum_, maximum_);
    }
}

void BarProgress::setRange(int32_t minimum, int32_t maximum)
{
    minimum_ = minimum;
    // A reversed range collapses to one value: setRange(10, 5) keeps 10..10 and clamps the
    // position to 10.
    maximum_ = std::max(minimum, maximum);
    position_ = std::clamp(position_, minimum_, maximum_);
    show();
}

void BarProgress::setPosition(int32_t position)
{
    position_ = std::clamp(position, minimum_, maximum_);
    show();
}

void BarProgress::pump()
{
    if (pump_)
        pump_();
    else
        QCoreApplication::processEvents();
}

void BarProgress::show()
{
    // Once the bar is destroyed, the QPointer reads null; the range and position are still
    // tracked.
    if (!bar_)
        return;
    // An empty range would turn a QProgressBar into a busy indicator; a
    // bar with nothing to show stays still instead.
    if (minimum_ == maximum_)
        bar_->setRange(minimum_, minimum_ == INT32_MAX ? minimum_ : minimum_ + 1);
    else
        bar_->setRange(minimum_, maximum_);
    bar_->setValue(position_);
}

} // namespace progress
