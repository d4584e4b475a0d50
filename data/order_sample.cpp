/*
 * Walks a data set's order with one skip query per advance call. While a record turns up a step
 * past the last anchor it appends anchors, thinning them past the limit; when a step finds none it
 * bisects that last gap to set the count. start must come first, and recordAt then reaches any
 * place from the nearest anchor.
 */
#include "order_sample.h"

#include <algorithm>

namespace {

constexpr std::int64_t kFirstStep = 64;
constexpr std::size_t kMostAnchors = 512;  // between half this and this many once thinned

}  // namespace

void OrderSample::reset() { *this = OrderSample(); }

void OrderSample::start(std::optional<Record> first) {
    reset();
    started_ = true;
    step_ = kFirstStep;
    if (!first) {
        count_ = 0;
        return;
    }
    anchors_.push_back(std::move(*first));
}

void OrderSample::advance(const Skip& skip) {
    if (!started_ || complete()) return;
    const Record& last = anchors_.back();
    const std::int64_t lastPlace = static_cast<std::int64_t>(anchors_.size() - 1) * step_;
    if (missingPast_ == 0) {
        std::optional<Record> further = skip(last, step_);
        if (further) {
            anchors_.push_back(std::move(*further));
            if (anchors_.size() > kMostAnchors) thin();
            return;
        }
        missingPast_ = step_;
        foundPast_ = 0;
    }
    // Halving the gap between a place that holds a record and one that holds none.
    if (missingPast_ - foundPast_ > 1) {
        const std::int64_t middle = foundPast_ + (missingPast_ - foundPast_) / 2;
        if (skip(last, middle))
            foundPast_ = middle;
        else
            missingPast_ = middle;
    }
    // Example: the last anchor is at 128 with step 64, and there are 151 records. The failed skip
    // sets missingPast_ to 64, bisection narrows the gap to found 22 and missing 23, and the count
    // is 128 + 22 + 1 = 151.
    if (missingPast_ - foundPast_ <= 1) count_ = lastPlace + foundPast_ + 1;
}

void OrderSample::thin() {
    std::size_t kept = 0;
    // Keeping the even indices leaves the places 0, 2·step, 4·step and so on, so the step doubles;
    // 513 anchors become 257.
    for (std::size_t i = 0; i < anchors_.size(); i += 2) anchors_[kept++] = std::move(anchors_[i]);
    anchors_.resize(kept);
    step_ *= 2;
}

void OrderSample::adjustCount(int change) {
    // Only a known count is shifted, and it never goes below zero.
    if (count_) count_ = std::max<std::int64_t>(0, *count_ + change);
}

std::optional<Record> OrderSample::recordAt(std::int64_t place, const Skip& skip) const {
    if (anchors_.empty() || place <= 0) return std::nullopt;
    // The nearest anchor strictly before the place: the move passes over rows from it.
    const std::int64_t index =
        std::min<std::int64_t>((place - 1) / step_, static_cast<std::int64_t>(anchors_.size()) - 1);
    const std::int64_t anchorPlace = index * step_;
    return skip(anchors_[static_cast<std::size_t>(index)], place - anchorPlace);
}
