// The platform library's sources live in its sub-folders; this file keeps the
// library non-empty until they do.
namespace Plattform {
int version() {
    return 1;
}
} // namespace Plattform
