#pragma once

#include <memory>

class QVGestureView;

// Shows the grid's drawing as wrong and clears it 0.3 s later on the main
// queue (also when a new drawing has begun meanwhile). The grid is held
// weakly: a grid that is gone by then is left alone.
void showPatternError(const std::shared_ptr<QVGestureView>& grid);
