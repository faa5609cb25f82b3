#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvelant {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// A request for a custom-scheme URL as the web view hands it over.
struct SchemeRequest {
    std::string method;
    std::string url;
    HeaderList headers;
    std::string body;

    // The value of the first header named `name` (compared without regard to case).
    std::string const* header(std::string_view name) const;
};

// The one answer to a SchemeRequest. "Content-Type" travels in `headers` like any other
// header, so that every backend passes exactly these headers to the page; a backend also
// gives the engine that type as the response's MIME type.
struct SchemeResponse {
    std::uint16_t status { 200 };
    HeaderList headers;
    std::string body;

    std::string const* header(std::string_view name) const;
};

// The backend's half of one pending request: what finishes it in the engine. Main thread
// only. A task destroyed without finish() fails its request at once, as a failed load (the
// page's fetch rejects and learns nothing more), and releases it with its body: the
// backend keeps nothing of a request once the core has let go of it, so requests the core
// chooses not to answer cannot pile up.
class SchemeTask {
public:
    virtual ~SchemeTask() = default;
    // Delivers the answer, or fails the request when its web view is gone by now.
    virtual void finish(SchemeResponse) = 0;
};

// The answer still owed to one custom-scheme request. Move-only, main thread only (the
// engine's request objects are not thread-safe: answers computed elsewhere are posted to
// the loop first). respond() delivers at most one answer; later calls do nothing. Dropped
// unanswered, it fails the request there and then (see SchemeTask).
class SchemeResponder {
public:
    SchemeResponder() = default;
    explicit SchemeResponder(std::unique_ptr<SchemeTask> task)
        : m_task(std::move(task))
    {
    }

    void respond(SchemeResponse response)
    {
        if (auto task = std::move(m_task))
            task->finish(std::move(response));
    }
    bool answered() const { return !m_task; }

private:
    std::unique_ptr<SchemeTask> m_task;
};

}
