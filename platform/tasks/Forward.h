#pragma once

// Declarations only, for headers that name the task types without using them.
namespace Platform {

template <class T = void>
class Task;
template <class T = void>
class TaskCompletionSource;
class TaskCanceledException;
class Dispatcher;
class UiLoop;
class Timer;
class FireAndForget;
class UnhandledErrors;

} // namespace Platform
