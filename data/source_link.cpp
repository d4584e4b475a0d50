/*
 * Moves the control's link from its current data source to another.
 */
#include "source_link.h"

bool SourceLink::join(DataSource* source) {
    if (source_ == source) return false;
    if (source_) source_->removeLink(&control_);
    source_ = source;
    if (source_) source_->addLink(&control_);
    return true;
}
