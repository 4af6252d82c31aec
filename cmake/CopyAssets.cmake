# cmake -DSOURCE=<assets folder> -DDESTINATION=<build assets folder> -P CopyAssets.cmake
# Copies the authored asset tree, leaving out the build description.
file(COPY ${SOURCE}/ DESTINATION ${DESTINATION}
  PATTERN CMakeLists.txt EXCLUDE)
