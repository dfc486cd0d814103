// Gives the static picture library an object file of its own; the pictures themselves are
// compiled in by qt_add_resources, which links its resource object into every consumer.
namespace kolvaron::resources {
int pictureLibraryAnchor = 0;
}
