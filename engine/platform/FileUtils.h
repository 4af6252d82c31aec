#pragma once
// FileUtils turns the file names the program uses ("futurism_16p.fnt", a sprite
// sheet, a shader file) into full paths through the search paths, reads whole
// files and zip members into memory, and reads and writes property lists. Every
// successful resolution is cached by the name asked for until
// purgeCachedEntries. Main thread only.
//
// Absolute names: on this platform a name is absolute when it begins with '/'
// and either lies under the resource root or exists as given. Other names that
// begin with '/' ("/HUD/frame.png") are game-folder names and are searched like
// relative ones.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Array;
class Dictionary;

// A buffer read from a file; data() is null when nothing could be read.
struct FileData {
    std::unique_ptr<unsigned char[]> bytes;
    std::size_t size = 0;

    unsigned char* data() const { return bytes.get(); }
    explicit operator bool() const { return bytes != nullptr; }
};

class FileUtils {
public:
    static FileUtils* instance();
    // Deletes the instance (the director's purge); the next instance() makes a new one.
    static void destroyInstance();

    virtual ~FileUtils();

    virtual bool init();
    virtual void purgeCachedEntries();

    // Whole file, or an empty FileData with "Get data from file(<name>) failed!" logged.
    virtual FileData getFileData(const std::string& name, const char* mode = "rb");
    // A zip member by exact name; empty without a message when anything fails.
    virtual FileData getFileDataFromZip(const std::string& zipPath, const std::string& member);

    virtual std::string fullPathForFilename(const std::string& name);
    virtual void loadFilenameLookupDictionaryFromFile(const std::string& name);
    virtual void setFilenameLookupDictionary(Dictionary* dictionary);
    virtual std::string fullPathFromRelativeFile(const std::string& name, const std::string& relativeFile);

    virtual void setSearchResolutionsOrder(const std::vector<std::string>& order);
    virtual void addSearchResolutionsOrder(const std::string& order);
    virtual const std::vector<std::string>& getSearchResolutionsOrder() const { return resolutionsOrder_; }
    virtual void setSearchPaths(const std::vector<std::string>& paths);
    virtual const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    virtual std::string getWritablePath();
    virtual bool isFileExist(const std::string& name);
    virtual bool isAbsolutePath(const std::string& name);

    static void setPopupNotify(bool notify);
    static bool isPopupNotify();

    // Property lists. Results carry one reference owned by the caller.
    virtual Dictionary* createDictionaryFromFile(const std::string& name);
    virtual Array* createArrayFromFile(const std::string& name);
    // Writes to the path as given (no search); true when the file was written.
    virtual bool writeDictionaryToFile(Dictionary* dictionary, const std::string& path);

    const std::string& defaultResourceRoot() const { return defaultResourceRoot_; }
    // Replaces the resource root (tests, and the start-up that picks the game folder).
    void setDefaultResourceRoot(const std::string& root);

protected:
    FileUtils() = default;

    virtual std::string getNewFilename(const std::string& name);
    virtual std::string getPathForFilename(const std::string& name, const std::string& resolutionDirectory,
                                           const std::string& searchPath);
    virtual std::string getFullPathForDirectoryAndFilename(const std::string& directory,
                                                           const std::string& name);

    Dictionary* filenameLookup_ = nullptr;
    std::vector<std::string> resolutionsOrder_;
    std::vector<std::string> searchPaths_;
    std::string defaultResourceRoot_;
    std::map<std::string, std::string> fullPathCache_;
};

}  // namespace engine
