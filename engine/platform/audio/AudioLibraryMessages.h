#pragma once
// OpenAL Soft and ALSA print their own error lines to standard error while
// they look for an output device (nine of them on a machine without a sound
// card). The audio layer reports the outcome itself in one log line, so their
// messages are switched off with each library's documented switch: the
// ALSOFT_LOGLEVEL environment variable (read when OpenAL first initialises)
// and ALSA's error handler. Whoever sets ALSOFT_LOGLEVEL to chase an audio
// problem keeps both libraries' messages.

namespace engine {

// Idempotent; call before the first OpenAL call of the process.
void quietAudioLibraryMessages();

}  // namespace engine
