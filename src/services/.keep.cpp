// Keeps the services library non-empty while its folder fills up.
namespace stuntyard_keep { [[maybe_unused]] static const int services_keep = 0; }
