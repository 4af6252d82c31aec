#pragma once
// The pictures the game saves in the players' folder (a ship's, a design
// slot's) are written again under the same names when a design changes:
// before such a picture is shown again the texture cache must let go of what
// it decoded, so that the file is read anew. Only the players' folder's
// pictures go; the shipped ones (the map's backdrop, the slides, the
// interface) stay decoded. Main thread only.

namespace game {

// Whether forgetProfilePictures lets go of the players' folder's pictures
// alone (true) or of every cached picture (false, as before).
extern bool profilePicturesForgottenAlone;

// The texture cache forgets the pictures read from the players' folder.
void forgetProfilePictures();

}  // namespace game
