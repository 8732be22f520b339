'use strict';
// Server-side rules that class-level permissions cannot say: a review or an error
// report names its author from the request's session, never from what the client
// claims. A review is readable by everybody and writable by its author alone; an
// error report is readable by nobody but the master key.

function stampAuthor(request, { needsUser, publicRead }) {
  if (request.master) return;
  const user = request.user;
  const object = request.object;
  if (request.original) {
    if (object.dirty('User')) throw new Parse.Error(Parse.Error.OPERATION_FORBIDDEN, 'the author cannot change');
    return;
  }
  if (!user) {
    if (needsUser) throw new Parse.Error(Parse.Error.OPERATION_FORBIDDEN, 'a review needs a signed-in user');
    if (object.get('User')) throw new Parse.Error(Parse.Error.OPERATION_FORBIDDEN, 'the author is the signed-in user');
    object.setACL(new Parse.ACL());
    return;
  }
  const claimed = object.get('User');
  if (claimed && claimed.id !== user.id) {
    throw new Parse.Error(Parse.Error.OPERATION_FORBIDDEN, 'the author is the signed-in user');
  }
  object.set('User', user);
  const acl = publicRead ? new Parse.ACL(user) : new Parse.ACL();
  if (publicRead) acl.setPublicReadAccess(true);
  object.setACL(acl);
}

Parse.Cloud.beforeSave('Comments', request => stampAuthor(request, { needsUser: true, publicRead: true }));
Parse.Cloud.beforeSave('ErrorsPOI', request => stampAuthor(request, { needsUser: false, publicRead: false }));
