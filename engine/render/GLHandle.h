#pragma once
// GLHandle owns one GL object name and deletes it when it goes, through the
// deleter it is instantiated with (the state cache's deleteTexture and
// deleteProgram, so the cache forgets a name it still holds). Move-only; 0
// means no object.

#include <cstdint>
#include <utility>

namespace engine {

template <void (*Delete)(uint32_t)>
class GLHandle {
public:
    GLHandle() = default;
    explicit GLHandle(uint32_t name) : name_(name) {}
    ~GLHandle() { reset(); }

    GLHandle(const GLHandle&) = delete;
    GLHandle& operator=(const GLHandle&) = delete;
    GLHandle(GLHandle&& other) noexcept : name_(std::exchange(other.name_, 0u)) {}
    GLHandle& operator=(GLHandle&& other) noexcept {
        if (this != &other) {
            reset(std::exchange(other.name_, 0u));
        }
        return *this;
    }

    uint32_t get() const { return name_; }
    explicit operator bool() const { return name_ != 0; }

    // Deletes the current object (if any) and takes `name`.
    void reset(uint32_t name = 0) {
        uint32_t old = std::exchange(name_, name);
        if (old != 0) {
            Delete(old);
        }
    }
    // Hands the name to the caller, who deletes it.
    uint32_t release() { return std::exchange(name_, 0u); }

private:
    uint32_t name_ = 0;
};

// Deleters for the object kinds the state cache does not track.
void deleteGLShader(uint32_t shader);
void deleteGLBuffer(uint32_t buffer);

}  // namespace engine
