// The worker threads the rasteriser shares out rows of the screen to.
#pragma once

#include <functional>

namespace d3d7raster {

// Calls work(i) for every i in [0, count), spread over the workers and the calling thread,
// and returns when all calls are done. Calls from several threads take turns.
void ParallelFor(int count, const std::function<void(int)>& work);

// Number of threads that draw (the caller included): the LAYVANE_RASTER_THREADS
// environment variable when set, else the machine's processors, at most 16.
int RasterThreadCount();

// Which draws the rasteriser shares out. BySize (the default) keeps draws too small to
// repay waking the workers on the calling thread; Never keeps everything there; Always
// shares out every draw that spans more than one band of rows. The last two let tests
// and measurements compare both paths in one process.
enum class Sharing { BySize, Never, Always };
void SetSharing(Sharing sharing);
Sharing CurrentSharing();

}  // namespace d3d7raster
