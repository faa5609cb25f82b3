#pragma once

// The product's own web origin and the outside services its web application uses.
// The main window's URL and the content-security policy both derive from these.
namespace orvelant::product_hosts {

inline constexpr char const* web_origin = "https://app.orvelant.com";
inline constexpr char const* main_window_url = "https://app.orvelant.com/";
inline constexpr char const* domain = "orvelant.com";
inline constexpr char const* static_hosting_domain = "vercel.app";
inline constexpr char const* database_domain = "supabase.co";
inline constexpr char const* payments_script_host = "js.stripe.com";
inline constexpr char const* payments_api_host = "api.stripe.com";
inline constexpr char const* payments_hooks_host = "hooks.stripe.com";
inline constexpr char const* development_server_url = "http://localhost:3000/";

}
