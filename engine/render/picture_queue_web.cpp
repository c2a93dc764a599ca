// The browser's picture queue: decodes run as load work, in the main loop's slices (there are no
// threads). A job whose caller let go is skipped.
// Limits: a decode takes its whole time in one slice.
#include "engine/core/load_workers.h"
#include "engine/render/picture_decoder.h"

namespace eng {

std::shared_ptr<PictureJob> startPictureJob(std::string bytes) {
    auto job = std::make_shared<PictureJob>(std::move(bytes));
    loadwork::post([next = std::weak_ptr<PictureJob>(job)] {
        if (std::shared_ptr<PictureJob> job = next.lock()) job->run();
    });
    return job;
}

bool awaitPictureJobs(double seconds) {
    return loadwork::awaitIdle(seconds);
}

}  // namespace eng
