#include "bridge/json_body.h"

#include "bridge/callback_script.h"
#include "config/bounded_json.h"

#include <mutex>

namespace orvelant {

struct JsonBody::State {
    // The checked page text, kept as it came; empty for values built in the shell.
    std::string text;
    std::once_flag built;
    nlohmann::json value;
};

JsonBody::JsonBody(nlohmann::json value)
    : m_state(std::make_shared<State>())
{
    m_state->value = std::move(value);
    std::call_once(m_state->built, [] { });
}

JsonBody::JsonBody(std::shared_ptr<State> state)
    : m_state(std::move(state))
{
}

std::expected<JsonBody, std::string> JsonBody::from_text(std::string text)
{
    // The JSON reader scans in wide blocks: with this much room after the text it reads
    // the text where it lies, at arrival and again when the values are built, instead of
    // copying it each time.
    constexpr std::size_t reader_padding = 64;
    if (text.capacity() - text.size() < reader_padding)
        text.reserve(text.size() + reader_padding);
    auto checked = check_bounded_json(text, text.capacity() - text.size());
    if (!checked)
        return std::unexpected(std::move(checked.error()));
    if (*checked)
        return JsonBody(std::move(**checked));
    return from_checked_text(std::move(text));
}

JsonBody JsonBody::from_checked_text(std::string text)
{
    auto state = std::make_shared<State>();
    state->text = std::move(text);
    return JsonBody(std::move(state));
}

nlohmann::json const& JsonBody::value() const
{
    std::call_once(m_state->built, [state = m_state.get()] {
        state->value = read_checked_json(state->text, state->text.capacity() - state->text.size());
    });
    return m_state->value;
}

std::string JsonBody::text() const
{
    if (!m_state->text.empty())
        return m_state->text;
    return dump_json(value());
}

}
