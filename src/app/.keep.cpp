// Keeps the app library non-empty while its folder fills up.
namespace stuntyard_keep { [[maybe_unused]] static const int app_keep = 0; }
