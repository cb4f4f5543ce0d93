#include "platform/media/ScriptedImageSource.h"

#include "platform/media/CameraError.h"

namespace Platform::Media {

bool ScriptedImageSource::HasCamera() const
{
    std::lock_guard lock(mutex_);
    return hasCamera_;
}

Task<std::vector<std::uint8_t>> ScriptedImageSource::CaptureAsync()
{
    TaskCompletionSource<std::vector<std::uint8_t>> capture;
    std::optional<Answer> answer;
    {
        std::lock_guard lock(mutex_);
        if (answers_.empty()) {
            waiting_.push_back(capture);
        } else {
            answer = std::move(answers_.front());
            answers_.pop_front();
        }
    }
    // Completed outside the lock: continuations may run inline and call back in.
    if (answer)
        Complete(capture, std::move(*answer));
    return capture.GetTask();
}

std::optional<std::vector<std::uint8_t>> ScriptedImageSource::ViewfinderFrame()
{
    std::lock_guard lock(mutex_);
    return viewfinder_;
}

void ScriptedImageSource::SetHasCamera(bool hasCamera)
{
    std::lock_guard lock(mutex_);
    hasCamera_ = hasCamera;
}

void ScriptedImageSource::SetViewfinder(std::optional<std::vector<std::uint8_t>> frame)
{
    std::lock_guard lock(mutex_);
    viewfinder_ = std::move(frame);
}

void ScriptedImageSource::TakePhoto(std::vector<std::uint8_t> jpeg)
{
    Give(std::move(jpeg));
}

void ScriptedImageSource::Cancel()
{
    Give(Cancellation{});
}

void ScriptedImageSource::Refuse(std::string message)
{
    Give(Refusal{std::move(message)});
}

std::size_t ScriptedImageSource::PendingCaptures() const
{
    std::lock_guard lock(mutex_);
    return waiting_.size();
}

void ScriptedImageSource::Give(Answer answer)
{
    std::optional<TaskCompletionSource<std::vector<std::uint8_t>>> capture;
    {
        std::lock_guard lock(mutex_);
        if (waiting_.empty()) {
            answers_.push_back(std::move(answer));
            return;
        }
        capture = std::move(waiting_.front());
        waiting_.pop_front();
    }
    Complete(*capture, std::move(answer));
}

void ScriptedImageSource::Complete(TaskCompletionSource<std::vector<std::uint8_t>>& capture, Answer answer)
{
    if (auto* photo = std::get_if<std::vector<std::uint8_t>>(&answer))
        capture.SetResult(std::move(*photo));
    else if (auto* refusal = std::get_if<Refusal>(&answer))
        capture.SetException(std::make_exception_ptr(CameraError(refusal->Message)));
    else
        capture.SetCanceled();
}

} // namespace Platform::Media
