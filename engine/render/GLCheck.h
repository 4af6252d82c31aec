#pragma once
// GL_CHECK wraps one GL call; in debug builds it asks GL for errors right after
// the call and reports each one with the file, the line and the call's text.
// With GL errors made fatal (the display tests do this) the first error aborts,
// so a wrong call fails the test that made it. Release builds make the bare call.

namespace engine {

// Logs every pending GL error as made by `call` at file:line; true when there was none.
bool checkGLErrors(const char* file, int line, const char* call);
void setGLErrorsFatal(bool fatal);
bool areGLErrorsFatal();

}  // namespace engine

#ifdef NDEBUG
#define GL_CHECK(call) (call)
#else
#define GL_CHECK(call)                                         \
    do {                                                       \
        call;                                                  \
        ::engine::checkGLErrors(__FILE__, __LINE__, #call);    \
    } while (false)
#endif
