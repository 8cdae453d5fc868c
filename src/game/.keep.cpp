// Keeps the game library non-empty while its folder fills up.
namespace stuntyard_keep { [[maybe_unused]] static const int game_keep = 0; }
