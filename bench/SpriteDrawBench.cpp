// Frame time of many moving, alpha-blended sprites from one texture, drawn
// three ways in the same run: through one SpriteBatchNode, as plain Sprites
// (one draw each), and through a minimal raw-GL loop that streams the same
// quads into one vertex buffer and draws them with one call, which is what
// the driver allows at best. Every frame moves every sprite, draws into a
// 1280 x 720 hidden window and waits for the driver to finish (glFinish).
// The "faults" counter is the minor page faults per frame.
//
// Needs an X display with a GL 4.1 compatibility context (Xvfb will do). On
// a busy machine alternate repeated runs, on one command line:
//   DISPLAY=:NN build/bench/bench/bench_engine_sprites --benchmark_repetitions=5
//       --benchmark_enable_random_interleaving=true
// After the runs it prints the engine / raw-GL ratio of every case, from the
// median frame times. TESSARY_BENCH_DEFAULT_MALLOC=1 leaves the C library's
// memory thresholds as they are (the game tunes them at start).
#include <benchmark/benchmark.h>

#include <GL/glew.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/platform/MemoryTuning.h"
#include "engine/platform/PlatformWindow.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Matrix4.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/RenderHooks.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteQuad.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace {

// The projection spans exactly this size, so one scene unit is one pixel and sprite sizes are
// pixel sizes.
constexpr int viewWidth = 1280;
constexpr int viewHeight = 720;
// Untimed frames before each case: the first frames pay one-time costs (the
// heap growing to the driver's working set, the batch's first sort) that a
// running game does not.
constexpr int warmUpFrames = 3;

enum class Path { Batch, Sprites, RawGl };

// The names become part of the case names under which frame times are stored and looked up. RawGl
// leaves the switch by break, so the function ends in a return whatever the value.
const char* pathName(Path path) {
    switch (path) {
        case Path::Batch:
            return "batch";
        case Path::Sprites:
            return "sprites";
        case Path::RawGl:
            break;
    }
    return "rawgl";
}

// Positions and velocities of the moving field, the same for every path.
struct Field {
    // Parallel arrays: one index is one sprite in all four, and the same index picks its Sprite or
    // its quad.
    std::vector<float> x, y, vx, vy;

    // The fixed seed gives each path the same field for a given count and size. Sprites start a
    // whole size away from the borders: with 32 px and fractions from 0 to 1, x lies between 32
    // and 1248, and speeds lie between -2 and 2 pixels a frame.
    Field(int count, int size) {
        engine::RandomGenerator random(7);
        const float margin = static_cast<float>(size);
        for (int i = 0; i < count; ++i) {
            x.push_back(margin + random.nextFraction() * (viewWidth - 2.0f * margin));
            y.push_back(margin + random.nextFraction() * (viewHeight - 2.0f * margin));
            vx.push_back(random.nextFraction() * 4.0f - 2.0f);
            vy.push_back(random.nextFraction() * 4.0f - 2.0f);
        }
    }

    void step(int size) {
        const float half = static_cast<float>(size) / 2.0f;
        for (std::size_t i = 0; i < x.size(); ++i) {
            x[i] += vx[i];
            y[i] += vy[i];
            // The position is not clamped: a sprite may overstep by one move, and the turned speed
            // takes it back. With size 32 the limit is 16, so a sprite at 17 moving by -2 reaches
            // 15, turns round and is at 17 again in the next frame.
            if (x[i] < half || x[i] > viewWidth - half) {
                vx[i] = -vx[i];
            }
            if (y[i] < half || y[i] > viewHeight - half) {
                vy[i] = -vy[i];
            }
        }
    }
};

// The window, its context and one soft disc texture per sprite size.
struct Context {
    engine::PlatformWindow window;
    bool ready = false;
    // Kept for the heading of the ratio table, as figures with and without tuning should not be
    // compared unknowingly.
    bool memoryTuned = false;
    std::map<int, engine::Texture2D*> textures;

    Context() {
        // TESSARY_BENCH_DEFAULT_MALLOC=1 measures with the C library's own thresholds.
        const char* defaultMalloc = std::getenv("TESSARY_BENCH_DEFAULT_MALLOC");
        // Tuned before the window and its context exist, so allocations made while creating them
        // already run under the new thresholds.
        if (defaultMalloc == nullptr || std::strcmp(defaultMalloc, "1") != 0) {
            memoryTuned = engine::keepFreedMemoryForReuse();
        }
        ready = window.create("Tessary sprite benchmark", viewWidth, viewHeight, false);
        if (!ready) {
            return;
        }
        engine::AutoreleasePoolStack::instance()->push();
        // The new context starts with GL's default state, so whatever the cache remembered must
        // not be used to skip state changes.
        engine::invalidateGLStateCache();
        glViewport(0, 0, viewWidth, viewHeight);
        engine::setMatrixMode(engine::MatrixMode::Projection);
        engine::loadIdentityMatrix();
        // The origin is the lower left corner with y upwards. RawQuads::draw builds the same
        // matrix; change both together or the paths will no longer draw the same picture.
        engine::multiplyCurrentMatrix(engine::matrix4Orthographic(0.0f, viewWidth, 0.0f, viewHeight, -1.0f, 1.0f));
        engine::setMatrixMode(engine::MatrixMode::ModelView);
        engine::loadIdentityMatrix();
        // Reads the stacks at the time of the call, not now, so later matrix changes are seen.
        engine::renderHooks().readMatrixTops = [](float projection[16], float modelView[16]) {
            std::memcpy(projection, engine::matrixStackTop(engine::MatrixMode::Projection).m, 16 * sizeof(float));
            std::memcpy(modelView, engine::matrixStackTop(engine::MatrixMode::ModelView).m, 16 * sizeof(float));
        };
    }

    engine::Texture2D* texture(int size) {
        // A reference into the map: asking for a new size inserts a null entry, and the assignment
        // further down fills that entry. Both drawing functions ask before their timed loop, so
        // painting the disc is not measured.
        engine::Texture2D*& texture = textures[size];
        if (texture == nullptr) {
            // A premultiplied white disc with a soft edge.
            std::vector<unsigned char> pixels(static_cast<std::size_t>(size * size * 4));
            const float radius = static_cast<float>(size) / 2.0f;
            for (int row = 0; row < size; ++row) {
                for (int column = 0; column < size; ++column) {
                    const float dx = static_cast<float>(column) + 0.5f - radius;
                    const float dy = static_cast<float>(row) + 0.5f - radius;
                    // Coverage falls from 1 to 0 over the last pixel before the rim, measured from
                    // the pixel's centre. For size 8 the radius is 4: column 0, row 3 is 3.54
                    // away, giving 0.46 and a value of 118, while the corner pixel is 4.95 away
                    // and becomes 0.
                    const float edge = std::clamp(radius - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                    const auto value = static_cast<unsigned char>(255.0f * edge);
                    unsigned char* pixel = &pixels[static_cast<std::size_t>((row * size + column) * 4)];
                    pixel[0] = pixel[1] = pixel[2] = pixel[3] = value;
                }
            }
            texture = new engine::Texture2D();
            texture->initWithData(pixels.data(), engine::Texture2D::RGBA8888, static_cast<uint32_t>(size),
                                  static_cast<uint32_t>(size),
                                  engine::Size(static_cast<float>(size), static_cast<float>(size)));
        }
        return texture;
    }
};

Context& context() {
    // Built on the first call and shared by every case after that, so the window and the textures
    // are made once per process.
    static Context instance;
    return instance;
}

long minorPageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // The count covers the whole process since its start, so callers take the difference of two
    // readings.
    return usage.ru_minflt;
}

// Page faults per frame: the cost the memory tuning removes.
void countFaults(benchmark::State& state, long faultsBefore) {
    // kAvgIterations divides by the iterations of the run: 3000 faults over 100 frames are
    // reported as 30.
    state.counters["faults"] =
        benchmark::Counter(static_cast<double>(minorPageFaults() - faultsBefore), benchmark::Counter::kAvgIterations);
}

void finishFrame() {
    // Wait first, then let the pool go: the frame's time thus includes both the driver's work and
    // the freeing of autoreleased objects.
    glFinish();
    engine::AutoreleasePoolStack::instance()->pop();
}

// Draws the field through the scene graph. The two engine paths differ just in the root node, so
// the gap between their times is the effect of batching.
void drawWithEngine(benchmark::State& state, bool batched, int count, int size) {
    engine::Texture2D* texture = context().texture(size);
    Field field(count, size);
    engine::Node* root = nullptr;
    if (batched) {
        root = engine::SpriteBatchNode::createWithTexture(texture);
    } else {
        root = engine::Node::create();
    }
    // The root comes from a create call and would go with the pool at the end of the first frame;
    // retaining it keeps it and its children until the release at the end.
    root->retain();
    std::vector<engine::Sprite*> sprites;
    sprites.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        engine::Sprite* sprite = engine::Sprite::createFromTexture(texture);
        // Opacity runs from 128 to 255 and starts over at sprite 128, the same sequence as the
        // alpha in RawQuads, so both blend alike.
        sprite->setOpacity(static_cast<uint8_t>(128 + i % 128));
        root->addChild(sprite);
        sprites.push_back(sprite);
    }
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Moving the field and setting the positions belong to the measured frame, as filling the
    // quads does in the raw path.
    auto frame = [&] {
        field.step(size);
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            sprites[i]->setPosition(engine::Point(field.x[i], field.y[i]));
        }
        glClear(GL_COLOR_BUFFER_BIT);
        root->visit();
        finishFrame();
    };
    for (int i = 0; i < warmUpFrames; ++i) {
        frame();
    }
    // Read after the warm-up, so the faults of the first frames stay out of the counter.
    const long faultsBefore = minorPageFaults();
    for (auto _ : state) {
        frame();
    }
    countFaults(state, faultsBefore);
    // Released after the counter is taken; the extra finishFrame then clears what is left in the
    // pool before the next case starts.
    root->release();
    finishFrame();
}

// The raw loop: its own program, a static index buffer and a vertex buffer
// made once and refilled whole every frame.
class RawQuads {
public:
    explicit RawQuads(int count) : quads_(static_cast<std::size_t>(count)) {
        program_ = glCreateProgram();
        attach(GL_VERTEX_SHADER,
               "#version 410 compatibility\n"
               "uniform mat4 projection;\n"
               "attribute vec4 a_position; attribute vec4 a_color; attribute vec2 a_texCoord;\n"
               "varying vec4 color; varying vec2 uv;\n"
               "void main() { gl_Position = projection * a_position; color = a_color; uv = a_texCoord; }\n");
        attach(GL_FRAGMENT_SHADER,
               "#version 410 compatibility\n"
               "uniform sampler2D image; varying vec4 color; varying vec2 uv;\n"
               "void main() { gl_FragColor = color * texture2D(image, uv); }\n");
        // Locations must be bound before linking to take effect; draw relies on 0, 1 and 2 when it
        // sets the attribute pointers.
        glBindAttribLocation(program_, 0, "a_position");
        glBindAttribLocation(program_, 1, "a_color");
        glBindAttribLocation(program_, 2, "a_texCoord");
        glLinkProgram(program_);
        std::vector<GLuint> indices(static_cast<std::size_t>(count) * 6);
        for (GLuint i = 0; i < static_cast<GLuint>(count); ++i) {
            // Two triangles sharing the edge between corners 1 and 2. Quad 2 gets 8, 9, 10 and 11,
            // 10, 9, which relies on a SpriteQuad being four vertices in a row.
            const GLuint corner[6] = {0, 1, 2, 3, 2, 1};
            for (GLuint k = 0; k < 6; ++k) {
                indices[i * 6 + k] = i * 4 + corner[k];
            }
        }
        glGenBuffers(1, &vertices_);
        glGenBuffers(1, &indices_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                     GL_STATIC_DRAW);
        // While an element buffer is bound, GL reads the index pointer of a draw call as an offset
        // into it, so none is left bound for the engine's draws.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ARRAY_BUFFER, vertices_);
        // Null data just reserves the space; draw fills it before the first use.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads_.size() * sizeof(engine::SpriteQuad)), nullptr,
                     GL_DYNAMIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        for (std::size_t i = 0; i < quads_.size(); ++i) {
            engine::SpriteQuad& quad = quads_[i];
            // Colours and texture coordinates never change, so they are written once here and draw
            // updates positions alone. Alpha stands in all four channels because the colour is
            // premultiplied white.
            const auto alpha = static_cast<uint8_t>(128 + i % 128);
            const engine::RgbaColor color{alpha, alpha, alpha, alpha};
            quad.tl = {{}, color, {0.0f, 0.0f}};
            quad.bl = {{}, color, {0.0f, 1.0f}};
            quad.tr = {{}, color, {1.0f, 0.0f}};
            quad.br = {{}, color, {1.0f, 1.0f}};
        }
    }

    ~RawQuads() {
        glDeleteBuffers(1, &vertices_);
        glDeleteBuffers(1, &indices_);
        glDeleteProgram(program_);
        // The raw calls changed program, blending and texture bindings behind the cache's back;
        // without this the engine could skip a state change that the next case needs.
        engine::invalidateGLStateCache();
    }

    // One frame: corners from the field, state, upload, one draw call. It expects a field with at
    // least as many sprites as there are quads.
    void draw(const Field& field, GLuint texture, int size) {
        const float half = static_cast<float>(size) / 2.0f;
        for (std::size_t i = 0; i < quads_.size(); ++i) {
            // Field positions are centres, as the sprites' are taken to be: a 32 px sprite at x
            // 100 reaches from 84 to 116.
            const float left = field.x[i] - half;
            const float right = field.x[i] + half;
            const float bottom = field.y[i] - half;
            const float top = field.y[i] + half;
            engine::SpriteQuad& quad = quads_[i];
            quad.tl.vertices = {left, top, 0.0f};
            quad.bl.vertices = {left, bottom, 0.0f};
            quad.tr.vertices = {right, top, 0.0f};
            quad.br.vertices = {right, bottom, 0.0f};
        }
        glUseProgram(program_);
        const engine::Matrix4 projection = engine::matrix4Orthographic(0.0f, viewWidth, 0.0f, viewHeight, -1.0f, 1.0f);
        glUniformMatrix4fv(glGetUniformLocation(program_, "projection"), 1, GL_FALSE, projection.m);
        glUniform1i(glGetUniformLocation(program_, "image"), 0);
        glEnable(GL_BLEND);
        // Fits premultiplied colours: the source is added as it is and the target scaled by one
        // minus alpha. White at alpha 128 over white gives 128 + 127 = 255, where multiplying by
        // alpha again would darken it.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        const auto bytes = static_cast<GLsizeiptr>(quads_.size() * sizeof(engine::SpriteQuad));
        glBindBuffer(GL_ARRAY_BUFFER, vertices_);
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, quads_.data());
        for (GLuint index = 0; index < 3; ++index) {
            glEnableVertexAttribArray(index);
        }
        const auto stride = static_cast<GLsizei>(sizeof(engine::QuadVertex));
        // The offsets follow from the vertex layout: three floats of position take 12 bytes, four
        // colour bytes end at 16, and the texture coordinates follow. GL fills in 1 for the
        // missing w, and GL_TRUE maps colour bytes from 0..255 to 0..1. A change to QuadVertex has
        // to be repeated here.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(12));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(16));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
        // Six indices a quad, so 1000 sprites draw 6000; the null pointer means the start of the
        // bound index buffer.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads_.size() * 6), GL_UNSIGNED_INT, nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }

private:
    void attach(GLenum type, const char* source) {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program_, shader);
        // GL only marks an attached shader for deletion and frees it together with the program, so
        // nothing needs to keep its name.
        glDeleteShader(shader);
    }

    // The copy in main memory, uploaded whole each frame; its size is fixed at construction and
    // also sets the size of both GL buffers.
    std::vector<engine::SpriteQuad> quads_;
    GLuint program_ = 0;
    GLuint vertices_ = 0;
    GLuint indices_ = 0;
};

void drawRaw(benchmark::State& state, int count, int size) {
    const GLuint texture = context().texture(size)->getName();
    Field field(count, size);
    // Leaves scope after the last frame, and its destructor resets the state cache for the engine
    // cases that follow.
    RawQuads quads(count);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    auto frame = [&] {
        field.step(size);
        glClear(GL_COLOR_BUFFER_BIT);
        quads.draw(field, texture, size);
        finishFrame();
    };
    for (int i = 0; i < warmUpFrames; ++i) {
        frame();
    }
    const long faultsBefore = minorPageFaults();
    for (auto _ : state) {
        frame();
    }
    countFaults(state, faultsBefore);
}

void spriteFrame(benchmark::State& state, Path path, int count, int size) {
    // The first case to get here creates the window, before its timed loop begins.
    if (!context().ready) {
        state.SkipWithError("no GL 4.1 compatibility context (an X display is needed, Xvfb will do)");
        return;
    }
    if (path == Path::RawGl) {
        drawRaw(state, count, size);
    } else {
        drawWithEngine(state, path == Path::Batch, count, size);
    }
    state.counters["sprites"] = count;
}

std::string caseName(Path path, int size, int count) {
    // For example "rawgl/32px/1000". Registration and the ratio table both build the name here, so
    // they cannot drift apart.
    return std::string(pathName(path)) + "/" + std::to_string(size) + "px/" + std::to_string(count);
}

// Passes every run on to the console and keeps each case's frame times.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // With repetitions the library also reports aggregates such as mean and median; taking
            // those in would distort the medians worked out here, and a failed run has no usable
            // time.
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                // The time is per iteration in the case's unit, milliseconds here, and
                // function_name is the registered name without suffixes such as the one for real
                // time.
                times_[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatios(const std::vector<int>& sizes, const std::vector<int>& counts) {
        std::printf("\nEngine / raw-GL frame time (medians of the repetitions; memory tuning %s):\n",
                    context().memoryTuned ? "on" : "off");
        std::printf("%6s %8s %12s %12s %12s %10s %10s\n", "size", "sprites", "raw-GL ms", "batch ms", "sprites ms",
                    "batch", "sprites");
        for (int size : sizes) {
            for (int count : counts) {
                const double raw = median(caseName(Path::RawGl, size, count));
                const double batch = median(caseName(Path::Batch, size, count));
                const double plain = median(caseName(Path::Sprites, size, count));
                // A case that was filtered out or failed has a median of 0. Without a raw-GL time
                // there is nothing to divide by, so the row is dropped; a missing engine time just
                // shows as 0.00.
                if (raw <= 0.0) {
                    continue;
                }
                // A raw time of 2 ms and a batch time of 3 ms print as 1.50x, so higher means
                // slower than raw GL.
                std::printf("%4dpx %8d %12.2f %12.2f %12.2f %9.2fx %9.2fx\n", size, count, raw, batch, plain,
                            batch / raw, plain / raw);
            }
        }
    }

private:
    double median(const std::string& name) {
        // An unknown name gets an empty list in the map and yields 0. The list is sorted in place,
        // which loses the order of the runs.
        std::vector<double>& list = times_[name];
        if (list.empty()) {
            return 0.0;
        }
        std::sort(list.begin(), list.end());
        const std::size_t middle = list.size() / 2;
        // Three times 3, 1, 2 give 2; four times 1, 2, 4, 9 give (2 + 4) / 2 = 3.
        return list.size() % 2 == 1 ? list[middle] : (list[middle - 1] + list[middle]) / 2.0;
    }

    std::map<std::string, std::vector<double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
    // Takes the library's own flags out of argv, so whatever remains is unknown and ends the
    // program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    const std::vector<int> sizes = {32, 8};
    const std::vector<int> counts = {1000, 5000, 20000, 50000};
    for (int size : sizes) {
        for (int count : counts) {
            // Two sizes, four counts and three paths make 24 cases, with the three paths of one
            // size and count next to each other unless the order is shuffled.
            for (Path path : {Path::RawGl, Path::Batch, Path::Sprites}) {
                // Wall-clock time is used because the driver may rasterize on other threads, which
                // the main thread's CPU time would not show.
                benchmark::RegisterBenchmark(caseName(path, size, count).c_str(), spriteFrame, path, count, size)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
            }
        }
    }
    // The ratios come from the times this object collects during the run, so the same reporter has
    // to be passed to the library and asked to print afterwards.
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios(sizes, counts);
    benchmark::Shutdown();
    return 0;
}
