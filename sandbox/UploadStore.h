#pragma once

#include "sandbox/Multipart.h"

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace Sandbox {

// Keeps every accepted upload in a folder of its own under the root:
//   <root>/<NNNNNN>/request.json       method, target and the decoded URL texts
//   <root>/<NNNNNN>/part-<i>.headers   the part's header lines as sent
//   <root>/<NNNNNN>/part-<i>.jpg|.txt  the part's bytes (.txt for text parts)
// Folder and file names are the store's own: no text from the request becomes a path.
class UploadStore {
public:
    explicit UploadStore(std::filesystem::path root);

    // Returns the folder written. Throws std::runtime_error when the files cannot be written.
    std::filesystem::path Store(const std::string& method, const std::string& target,
                                const std::vector<std::string>& urlTexts, const std::vector<MultipartPart>& parts);

    [[nodiscard]] const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path root_;
    std::mutex mutex_;
    unsigned next_ = 1;
};

} // namespace Sandbox
